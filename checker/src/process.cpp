/*
 * Turns the raw bytes of a running child program into reads that stop for a reason: enough came,
 * time ran out, the output ended, or the program waits for input. The reads share one loop, which
 * fills `unread_` through `take_output` and hands all of it out on return, so nothing is kept back
 * for the next read. `wait` comes last: it reads out the output, then has the child ended.
 */
#include "checker/process.hpp"

#include <algorithm>
#include <utility>

#include "child.hpp"

namespace checker {

namespace {

// How often, at most, a read that stops when the program waits for input looks whether it does.
constexpr std::chrono::milliseconds waiting_check{1};

}  // namespace

Conversation::Conversation(const Command& command, const Environment& environment,
                           const Confinement& confinement)
    : child_(Child::start(command, environment, confinement)) {}

Conversation::~Conversation() = default;

// `enough` is asked before anything is read, when `unread_` is still empty, so a read that expects
// "" returns at once. The result may run past what was enough, since a chunk is taken whole.
template <typename Enough>
std::string Conversation::read_until_enough(const Enough& enough, std::chrono::milliseconds timeout,
                                            Until until) {
  const auto deadline = Clock::now() + timeout;
  const bool watching = until == Until::enough_or_waiting;
  while (!enough(std::string_view(unread_)) && !child_->output_ended()) {
    // What it wrote before it began to wait is all in the pipe by then.
    if (watching && !child_->output_ready({}) && child_->waits_for_input() &&
        !child_->output_ready({})) {
      break;
    }
    // When watching, the wait is cut into slices of `waiting_check`, so false here may mean only
    // that a slice is over; the deadline decides.
    if (!child_->output_ready(watching ? std::min(waiting_check, remaining(deadline))
                                       : remaining(deadline))) {
      if (Clock::now() >= deadline) {
        break;
      }
      continue;
    }
    take_output();
  }
  if (std::exchange(return_held_, false)) {
    unread_ += '\r';  // no \n came with it
  }
  return std::exchange(unread_, {});
}

void Conversation::take_output() {
  if (!reading_windows_line_ends_) {
    child_->read_output(unread_);
    return;
  }
  // A \r held from the last chunk goes in front of this one, so a pair split between chunks is
  // still found: "a\r" then "\nb" gives "a", then "\nb".
  std::string read = std::exchange(return_held_, false) ? "\r" : "";
  child_->read_output(read);
  // The search goes on from the \n that moved to `at`, so "\r\r\n" loses one \r, not both.
  for (std::size_t at = read.find("\r\n"); at != std::string::npos; at = read.find("\r\n", at)) {
    read.erase(at, 1);
    wrote_windows_line_ends_ = true;
  }
  if (read.ends_with('\r') && !child_->output_ended()) {
    read.pop_back();
    return_held_ = true;
  }
  unread_ += read;
}

void Conversation::read_windows_line_ends() { reading_windows_line_ends_ = true; }

std::string Conversation::read_until(std::string_view expected, std::chrono::milliseconds timeout) {
  return read_until_enough([expected](std::string_view read) { return read.ends_with(expected); },
                           timeout);
}

std::string Conversation::read_exactly(std::string_view expected, std::chrono::milliseconds timeout,
                                       Until until) {
  // Stops at the first wrong byte as well: for "ab", a read of "ax" or "abc" ends it without using
  // up the timeout.
  return read_until_enough(
      [expected](std::string_view read) { return !expected.starts_with(read) || read == expected; },
      timeout, until);
}

std::string Conversation::read_for(std::chrono::milliseconds wait, std::size_t most) {
  return read_until_enough([most](std::string_view read) { return read.size() >= most; }, wait);
}

std::string Conversation::read_until_waiting(std::chrono::milliseconds quiet, std::size_t most) {
  std::string read;
  // Each round has `quiet` anew, so a program that keeps writing is bounded by `most`, not by
  // time.
  while (read.size() < most) {
    const std::string more =
        read_until_enough([&](std::string_view got) { return read.size() + got.size() >= most; },
                          quiet, Until::enough_or_waiting);
    if (more.empty()) {
      break;
    }
    read += more;
  }
  return read;
}

std::string Conversation::read_until_quiet(std::chrono::milliseconds first,
                                           std::chrono::milliseconds quiet, std::size_t most) {
  std::string read = read_until_enough([](std::string_view got) { return !got.empty(); }, first,
                                       Until::enough_or_waiting);
  return read.empty() ? read : read + read_until_waiting(quiet, most - read.size());
}

bool Conversation::waits_for_input() const { return child_->waits_for_input(); }

const std::string& Conversation::error_output() const { return child_->error(); }

std::int64_t Conversation::id() const { return child_->id(); }

bool Conversation::output_ended() const { return child_->output_ended(); }

void Conversation::send(std::string_view text) { child_->send(text); }

void Conversation::end_input() { child_->end_input(); }

void Conversation::stop_reading() { child_->stop_reading(); }

RunResult Conversation::finish(std::chrono::milliseconds timeout) {
  end_input();
  return wait(timeout);
}

RunResult Conversation::wait(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Never enough: reads until the output ends or the time is up. The child then gets only what is
  // left of the same timeout.
  std::string out = read_until_enough([](std::string_view) { return false; }, timeout);
  RunResult result = child_->end(remaining(deadline));
  result.out = std::move(out);
  return result;
}

}  // namespace checker
