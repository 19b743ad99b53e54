#include "checker/process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace checker {

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

Pipe make_pipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  return {ends[0], ends[1]};
}

// A pseudo-terminal in raw mode, so that what the child writes arrives unchanged: the read end
// is the master, the write end the terminal the child sees.
Pipe make_terminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  }
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings{};
  if (terminal < 0 || ::tcgetattr(terminal, &settings) != 0) {
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  }
  ::cfmakeraw(&settings);
  ::tcsetattr(terminal, TCSANOW, &settings);
  return {master, terminal};
}

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// `words` as the null-terminated array that execve takes.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// The children running now, each in a slot of its own (0: free), for a signal handler to stop.
std::array<std::atomic<pid_t>, 16>
    running_children{};  // NOLINT(*-avoid-non-const-global-variables)

void note_running(pid_t pid) {
  for (std::atomic<pid_t>& slot : running_children) {
    pid_t free = 0;
    if (slot.compare_exchange_strong(free, pid)) {
      return;
    }
  }
}

void note_ended(pid_t pid) {
  for (std::atomic<pid_t>& slot : running_children) {
    pid_t ended = pid;
    slot.compare_exchange_strong(ended, 0);
  }
}

// Stops every child running, then ends as `signal` ends a process.
void stop_children_and_end(int signal) {
  for (const std::atomic<pid_t>& slot : running_children) {
    if (const pid_t pid = slot.load(); pid > 0) {
      ::kill(pid, SIGKILL);
    }
  }
  static_cast<void>(::signal(signal, SIG_DFL));
  static_cast<void>(::raise(signal));
}

// Starts `command` with the given ends as its standard streams (-1: closed).
pid_t spawn(const Command& command, const LaunchOptions& options, int in, int out, int err) {
  std::vector<std::string> settings = options.environment;
  std::vector<char*> environment = pointers_to(settings);
  if (options.non_blocking) {
    // The flag belongs to the open pipe, which the child shares.
    for (const int fd : {in, out}) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
  std::vector<std::string> words = options.arguments.value_or(command);
  std::vector<char*> arguments = pointers_to(words);
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    static_cast<void>(::signal(
        SIGPIPE, SIG_DFL));  // the test runner may ignore it; the program must not inherit that
    const std::array<int, 3> ends{in, out, err};
    for (int target = 0; target < 3; ++target) {
      if (ends[static_cast<std::size_t>(target)] < 0) {
        ::close(target);
      } else {
        ::dup2(ends[static_cast<std::size_t>(target)], target);
      }
    }
    if (options.address_space_limit != 0) {
      const rlimit limit{options.address_space_limit, options.address_space_limit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(command.front().c_str(), arguments.data(), environment.data());
    ::_exit(127);
  }
  note_running(pid);
  return pid;
}

// Waits for the child; its status and the CPU time it used go to `result`.
void wait_for(pid_t pid, RunResult& result) {
  int raw = 0;
  rusage usage{};
  while (::wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  note_ended(pid);
  result.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + result.signal;
  const auto microseconds = [](const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
  };
  result.cpu_time = microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
}

// Moves what `fd` has into `sink`; false once it reports end of file.
bool drain(int fd, std::string& sink) {
  std::array<char, 65536> chunk{};
  const ssize_t count = ::read(fd, chunk.data(), chunk.size());
  if (count > 0) {
    sink.append(chunk.data(), static_cast<std::size_t>(count));
    return true;
  }
  return count < 0 && (errno == EINTR || errno == EAGAIN);
}

// How often, at most, a read that stops when the program waits for input looks whether it does.
constexpr int waiting_check_ms = 1;

// A line of a file of /proc; "" when it cannot be read.
std::string proc_line(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// Whether `pid` waits for input from the pipe whose write end is `input`: the pipe holds nothing,
// and a thread of `pid` sleeps in a read of it while none runs. Nothing else writes to that pipe,
// so a thread seen in such a read after the pipe was seen empty waits for what comes next.
bool sleeps_reading(pid_t pid, int input) {
  int unread = 0;
  struct stat pipe {};
  if (::ioctl(input, FIONREAD, &unread) != 0 || unread != 0 || ::fstat(input, &pipe) != 0) {
    return false;
  }
  const std::string process = "/proc/" + std::to_string(pid);
  const std::string input_name = "pipe:[" + std::to_string(pipe.st_ino) + "]";
  std::unique_ptr<DIR, int (*)(DIR*)> tasks(::opendir((process + "/task").c_str()), ::closedir);
  bool reading = false;
  while (const dirent* task = tasks ? ::readdir(tasks.get()) : nullptr) {
    if (task->d_name[0] == '.') {
      continue;
    }
    // The system call a thread sleeps in, and its arguments: "running", or -1 outside of one.
    // Its number is the thread's own processor's (an emulator's host's, say), while the kernel
    // function it waits in is named alike for all: a read of a pipe waits in (anon_)pipe_read.
    const std::string thread = process + "/task/" + task->d_name;
    std::istringstream call(proc_line(thread + "/syscall"));
    long number = -1;
    unsigned long fd = 0;
    if (!(call >> number >> std::hex >> fd) || number < 0) {
      return false;
    }
    if (proc_line(thread + "/wchan").ends_with("pipe_read")) {
      std::array<char, 64> target{};
      const std::string link = process + "/fd/" + std::to_string(fd);
      const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
      reading = reading ||
                (length > 0 &&
                 std::string_view(target.data(), static_cast<std::size_t>(length)) == input_name);
    }
  }
  return reading;
}

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

void stop_children_when_interrupted() {
  struct sigaction action {};
  action.sa_handler = stop_children_and_end;
  ::sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ::sigaction(signal, &action, nullptr);
  }
}

RunResult run_program(const Command& command, const RunOptions& options) {
  static_cast<void>(
      ::signal(SIGPIPE, SIG_IGN));  // a program that stops reading early must not kill the test
  Pipe in = make_pipe();
  Pipe out = options.output == OutputTarget::terminal ? make_terminal() : make_pipe();
  Pipe err = make_pipe();
  int out_target = out.write_end;
  if (options.output == OutputTarget::dev_full) {
    out_target = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  } else if (options.output == OutputTarget::closed) {
    out_target = -1;
  }
  int in_source = in.read_end;
  if (options.input_source == InputSource::directory) {
    in_source = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else if (options.input_source == InputSource::closed) {
    in_source = -1;
  }
  const pid_t pid = spawn(command, options, in_source, out_target, err.write_end);
  if (in_source != in.read_end) {
    close_fd(in_source);
  }
  if (out_target != out.write_end) {
    close_fd(out_target);
  }
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  ::fcntl(in.write_end, F_SETFL, O_NONBLOCK);
  // Room for each part of the input at once, so that the program sees a part whole or not at all.
  ::fcntl(in.write_end, F_SETPIPE_SZ,
          static_cast<int>(std::min<std::size_t>(options.input.size(), std::size_t{1} << 20U)));

  RunResult result;
  std::size_t sent = 0;
  if (options.input.empty()) {
    close_fd(in.write_end);
  }
  const auto deadline = Clock::now() + options.timeout;
  std::size_t send_limit = std::min(options.split_at, options.input.size());
  Clock::time_point resume = Clock::time_point::max();
  while (out.read_end >= 0 || err.read_end >= 0) {
    if (sent == send_limit && send_limit < options.input.size()) {
      if (resume == Clock::time_point::max()) {
        resume = Clock::now() + options.split_pause;
      }
      if (Clock::now() >= resume) {
        send_limit = options.input.size();
      }
    }
    const bool paused = sent == send_limit && send_limit < options.input.size();
    std::array<pollfd, 3> watched{{{out.read_end, POLLIN, 0},
                                   {err.read_end, POLLIN, 0},
                                   {paused ? -1 : in.write_end, POLLOUT, 0}}};
    const int wait_ms =
        paused ? std::min(remaining_ms(resume), remaining_ms(deadline)) : remaining_ms(deadline);
    if (::poll(watched.data(), watched.size(), wait_ms) == 0 && Clock::now() >= deadline) {
      result.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (watched[0].revents != 0 && !drain(out.read_end, result.out)) {
      close_fd(out.read_end);
    }
    if (watched[1].revents != 0 && !drain(err.read_end, result.err)) {
      close_fd(err.read_end);
    }
    if (watched[2].revents != 0) {
      const ssize_t count = ::write(in.write_end, options.input.data() + sent, send_limit - sent);
      sent += count > 0 ? static_cast<std::size_t>(count) : 0;
      // All sent, or the program closed its input and will read no more.
      const bool refused = count < 0 && errno != EAGAIN && errno != EINTR;
      if (refused || sent == options.input.size()) {
        close_fd(in.write_end);
      }
    }
  }
  close_fd(in.write_end);
  close_fd(out.read_end);
  close_fd(err.read_end);
  wait_for(pid, result);
  return result;
}

Conversation::Conversation(const Command& command, const LaunchOptions& options) {
  static_cast<void>(::signal(SIGPIPE, SIG_IGN));
  Pipe in = make_pipe();
  Pipe out = make_pipe();
  Pipe err = make_pipe();
  pid_ = spawn(command, options, in.read_end, out.write_end, err.write_end);
  ::close(in.read_end);
  ::close(out.write_end);
  ::close(err.write_end);
  input_ = in.write_end;
  output_ = out.read_end;
  error_ = err.read_end;
}

Conversation::~Conversation() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    RunResult ignored;
    wait_for(pid_, ignored);
  }
  close_fd(input_);
  close_fd(output_);
  close_fd(error_);
}

std::string Conversation::read_until(std::string_view expected, std::chrono::milliseconds timeout) {
  return read_until_enough([expected](std::string_view read) { return read.ends_with(expected); },
                           timeout);
}

std::string Conversation::read_exactly(std::string_view expected, std::chrono::milliseconds timeout,
                                       Until until) {
  return read_until_enough(
      [expected](std::string_view read) { return !expected.starts_with(read) || read == expected; },
      timeout, until);
}

std::string Conversation::read_until_enough(const std::function<bool(std::string_view)>& enough,
                                            std::chrono::milliseconds timeout, Until until) {
  const auto deadline = Clock::now() + timeout;
  const bool watching = until == Until::enough_or_waiting;
  while (!enough(unread_) && output_ >= 0) {
    pollfd watched{output_, POLLIN, 0};
    // What it wrote before it began to wait is all in the pipe by then.
    if (watching && ::poll(&watched, 1, 0) == 0 && waits_for_input() &&
        ::poll(&watched, 1, 0) == 0) {
      break;
    }
    const int wait =
        watching ? std::min(waiting_check_ms, remaining_ms(deadline)) : remaining_ms(deadline);
    if (::poll(&watched, 1, wait) == 0) {
      if (Clock::now() >= deadline) {
        break;
      }
      continue;
    }
    if (!drain(output_, unread_)) {
      close_fd(output_);
    }
  }
  return std::exchange(unread_, {});
}

std::string Conversation::read_for(std::chrono::milliseconds wait, std::size_t most) {
  return read_until_enough([most](std::string_view read) { return read.size() >= most; }, wait);
}

std::string Conversation::read_until_waiting(std::chrono::milliseconds quiet, std::size_t most) {
  std::string read;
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

bool Conversation::waits_for_input() const { return input_ >= 0 && sleeps_reading(pid_, input_); }

void Conversation::send(std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = ::write(input_, text.data(), text.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(count));
  }
}

void Conversation::end_input() { close_fd(input_); }

void Conversation::stop_reading() { close_fd(output_); }

RunResult Conversation::finish(std::chrono::milliseconds timeout) {
  end_input();
  return wait(timeout);
}

RunResult Conversation::wait(std::chrono::milliseconds timeout) {
  RunResult result;
  result.out = read_until("\x01never written\x02", timeout);
  const auto deadline = Clock::now() + timeout;
  while (error_ >= 0) {
    pollfd watched{error_, POLLIN, 0};
    if (::poll(&watched, 1, remaining_ms(deadline)) == 0) {
      result.timed_out = true;
      ::kill(pid_, SIGKILL);
      break;
    }
    if (!drain(error_, result.err)) {
      close_fd(error_);
    }
  }
  wait_for(pid_, result);
  pid_ = -1;
  return result;
}

}  // namespace checker
