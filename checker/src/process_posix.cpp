// Programs started on pipes, the POSIX way: fork and execve, poll(2) on the pipes, and Linux's
// /proc to see a program wait for input. Each program leads a process group of its own, so that
// ending it ends all it started.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "checker/process.hpp"
#include "child.hpp"

namespace checker {

namespace {

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// A pipe's two ends, closed with it.
struct Pipe {
  int read_end = -1;
  int write_end = -1;

  Pipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
      throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    read_end = ends[0];
    write_end = ends[1];
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_fd(read_end);
    close_fd(write_end);
  }
};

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

// The programs running now, each in a slot of its own (0: free), for a signal handler to end.
std::array<std::atomic<pid_t>, most_running>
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

// Ends the program that leads process group `pid`, and all it started that stayed in its group.
void end_group(pid_t pid) { ::kill(-pid, SIGKILL); }

// Ends every program running, then ends as `signal` ends a process.
void end_children_and_end(int signal) {
  for (const std::atomic<pid_t>& slot : running_children) {
    if (const pid_t pid = slot.load(); pid > 0) {
      end_group(pid);
    }
  }
  static_cast<void>(::signal(signal, SIG_DFL));
  static_cast<void>(::raise(signal));
}

// The ends that a program is started with as its standard streams.
struct Streams {
  int in;
  int out;
  int err;
};

// The limits of `limits`, as the system takes them; set in a child between fork and execve, where
// only what is async-signal-safe may run.
struct SystemLimits {
  std::array<std::pair<int, rlimit>, 4> each;
};

// Each limit is lowered to `value`, soft and hard, unless this process's own hard limit is lower.
SystemLimits system_limits(const ResourceLimits& limits) {
  const auto lowered = [](int resource, std::uint64_t value) {
    rlimit current{};
    ::getrlimit(resource, &current);
    const rlim_t most = std::min<rlim_t>(value, current.rlim_max);
    return std::pair{resource, rlimit{most, most}};
  };
  return {{lowered(RLIMIT_AS, limits.memory_bytes), lowered(RLIMIT_CPU, limits.processor_seconds),
           lowered(RLIMIT_FSIZE, limits.file_bytes), lowered(RLIMIT_NPROC, limits.processes)}};
}

// Starts `command` with `streams`, leading a process group of its own, within `limits` when there
// are some; throws CannotStart when the system refuses to run its program (a script without #!, a
// program for another system).
pid_t spawn(const Command& command, const Environment& environment, Streams streams,
            const std::optional<ResourceLimits>& limits = {}) {
  std::vector<std::string> settings = environment;
  std::vector<char*> environment_pointers = pointers_to(settings);
  std::vector<std::string> words = command;
  std::vector<char*> arguments = pointers_to(words);
  const std::optional<SystemLimits> system =
      limits ? std::optional(system_limits(*limits)) : std::nullopt;
  Pipe refusal;  // closed by a successful execve; otherwise it gets execve's errno
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    // The caller may ignore SIGPIPE; the program must not inherit that.
    static_cast<void>(::signal(SIGPIPE, SIG_DFL));
    // Each end stands at or above its place (they were opened in this order); one that stands
    // at its place already, where this process had none open, is kept open across execve.
    for (const auto& [end, place] : {std::pair{streams.in, STDIN_FILENO},
                                     {streams.out, STDOUT_FILENO},
                                     {streams.err, STDERR_FILENO}}) {
      if (end == place) {
        ::fcntl(end, F_SETFD, 0);
      } else {
        ::dup2(end, place);
      }
    }
    if (system) {
      for (const auto& [resource, limit] : system->each) {
        ::setrlimit(resource, &limit);
      }
    }
    ::execve(command.front().c_str(), arguments.data(), environment_pointers.data());
    const int error = errno;
    static_cast<void>(::write(refusal.write_end, &error, sizeof error));
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // as the child does: whichever runs first, the group is there
  // Noted at once, so that an interrupt that comes while it starts ends it too.
  note_running(pid);
  close_fd(refusal.write_end);
  int error = 0;
  ssize_t count = 0;
  do {
    count = ::read(refusal.read_end, &error, sizeof error);
  } while (count < 0 && errno == EINTR);
  if (count == sizeof error) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    note_ended(pid);
    throw CannotStart(command.front(), error);
  }
  return pid;
}

// How often a program that has closed its streams is looked at, to see whether it has ended.
constexpr std::chrono::microseconds ending_check{100};

// Waits for the program that `pid` names to end, ending it at `deadline` (a program may close
// its streams and go on), then ends what it left in its group.
RunResult reap(pid_t pid, Clock::time_point deadline) {
  RunResult result;
  int raw = 0;
  for (pid_t state = 0; state != pid;) {
    // Once ended, it is waited for as long as the kernel takes to reap it.
    state = ::waitpid(pid, &raw, result.timed_out ? 0 : WNOHANG);
    if (state < 0 && errno != EINTR) {
      break;  // not a child of ours: nothing to wait for
    }
    if (state == 0 && Clock::now() >= deadline) {  // looked at once more at the deadline
      result.timed_out = true;
      end_group(pid);
    } else if (state == 0) {
      std::this_thread::sleep_for(ending_check);
    }
  }
  end_group(pid);
  note_ended(pid);
  result.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + result.signal;
  return result;
}

// Moves what `fd` has into `sink`; false once it reports its end.
bool drain(int fd, std::string& sink) {
  std::array<char, 65536> chunk{};
  const ssize_t count = ::read(fd, chunk.data(), chunk.size());
  if (count > 0) {
    sink.append(chunk.data(), static_cast<std::size_t>(count));
    return true;
  }
  return count < 0 && (errno == EINTR || errno == EAGAIN);
}

// The time left until `deadline`, as poll(2) takes it.
int remaining_ms(Clock::time_point deadline) {
  return static_cast<int>(remaining(deadline).count());
}

// A line of a file of /proc; "" when it cannot be read.
std::string proc_line(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// `pid` and every process that it started, and they started, that is still running.
std::vector<std::string> process_tree(pid_t pid) {
  std::vector<std::string> tree = {std::to_string(pid)};
  for (std::size_t at = 0; at < tree.size(); ++at) {
    const std::string tasks = "/proc/" + tree[at] + "/task";
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(tasks.c_str()), ::closedir);
    while (const dirent* task = folder ? ::readdir(folder.get()) : nullptr) {
      std::ifstream children(tasks + "/" + task->d_name + "/children");
      for (std::string child; children >> child;) {
        tree.push_back(child);
      }
    }
  }
  return tree;
}

// Whether `pid`, or a process it started (as a supervisor starts the program it confines), waits
// for input from the pipe whose write end is `input`: the pipe holds nothing, and a thread sleeps
// in a read of it while none of theirs runs. Nothing else writes to that pipe, so a thread seen in
// such a read after the pipe was seen empty waits for what comes next.
bool sleeps_reading(pid_t pid, int input) {
  int unread = 0;
  struct stat pipe {};
  if (::ioctl(input, FIONREAD, &unread) != 0 || unread != 0 || ::fstat(input, &pipe) != 0) {
    return false;
  }
  const std::string input_name = "pipe:[" + std::to_string(pipe.st_ino) + "]";
  bool reading = false;
  for (const std::string& member : process_tree(pid)) {
    const std::string process = "/proc/" + member;
    std::unique_ptr<DIR, int (*)(DIR*)> tasks(::opendir((process + "/task").c_str()), ::closedir);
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
  }
  return reading;
}

// A program on three pipes, ended with its group when the conversation ends.
class PosixChild final : public Conversation::Child {
 public:
  PosixChild(const Command& command, const Environment& environment, const Confinement& confinement)
      : supervised_(!confinement.supervisor.empty()) {
    static_cast<void>(::signal(SIGPIPE, SIG_IGN));  // a program that quits reading must not end us
    Pipe in;
    Pipe out;
    Pipe err;
    Command whole = confinement.supervisor;
    whole.insert(whole.end(), command.begin(), command.end());
    pid_ =
        spawn(whole, environment, {in.read_end, out.write_end, err.write_end}, confinement.limits);
    input_ = std::exchange(in.write_end, -1);
    output_ = std::exchange(out.read_end, -1);
    error_ = std::exchange(err.read_end, -1);
  }
  PosixChild(const PosixChild&) = delete;
  PosixChild& operator=(const PosixChild&) = delete;

  ~PosixChild() override {
    if (pid_ > 0) {
      reap(pid_, Clock::now());  // ended at once
    }
    close_fd(input_);
    close_fd(output_);
    close_fd(error_);
  }

  bool output_ready(std::chrono::milliseconds wait) override {
    const auto deadline = Clock::now() + wait;
    while (true) {
      std::array<pollfd, 2> watched{{{output_, POLLIN, 0}, {error_, POLLIN, 0}}};
      if (::poll(watched.data(), watched.size(), remaining_ms(deadline)) == 0) {
        return false;
      }
      if (watched[0].revents != 0) {
        return true;
      }
      keep_error();
      if (Clock::now() >= deadline) {
        return false;  // standard error goes on, and the wait is over
      }
    }
  }

  void read_output(std::string& sink) override {
    if (!drain(output_, sink)) {
      close_fd(output_);
    }
  }

  [[nodiscard]] bool output_ended() const override { return output_ < 0; }

  [[nodiscard]] bool waits_for_input() const override {
    return input_ >= 0 && sleeps_reading(pid_, input_);
  }

  void send(std::string_view text) override {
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

  void end_input() override { close_fd(input_); }

  void stop_reading() override { close_fd(output_); }

  RunResult end(std::chrono::milliseconds timeout) override {
    bool timed_out = false;
    const auto deadline = Clock::now() + timeout;
    while (error_ >= 0) {
      pollfd watched{error_, POLLIN, 0};
      if (::poll(&watched, 1, remaining_ms(deadline)) == 0) {
        timed_out = true;
        end_group(pid_);
        break;
      }
      keep_error();
    }
    RunResult result = reap(std::exchange(pid_, -1), deadline);
    result.err = error_read_;
    result.timed_out = result.timed_out || timed_out;
    if (supervised_ && result.signal == 0 && result.status > signal_status) {
      result.signal = result.status - signal_status;  // as the supervisor passes a signal on
    }
    return result;
  }

  [[nodiscard]] const std::string& error() const override { return error_read_; }

  [[nodiscard]] std::int64_t id() const override { return pid_; }

 private:
  // Reads what standard error has, keeping its first `most_error_kept` bytes; closes it at its
  // end.
  void keep_error() {
    std::string read;
    if (!drain(error_, read)) {
      close_fd(error_);
    }
    error_read_ += read.substr(0, most_error_kept - std::min(most_error_kept, error_read_.size()));
  }

  // The status of a program that signal N ended is this plus N.
  static constexpr int signal_status = 128;

  bool supervised_;
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string error_read_;
};

}  // namespace

std::unique_ptr<Conversation::Child> Conversation::Child::start(const Command& command,
                                                                const Environment& environment,
                                                                const Confinement& confinement) {
  return std::make_unique<PosixChild>(command, environment, confinement);
}

void stop_children_when_interrupted() {
  struct sigaction action {};
  action.sa_handler = end_children_and_end;
  ::sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ::sigaction(signal, &action, nullptr);
  }
}

std::vector<std::string> command_line_words(int argc, char** argv) {
  return {argv + 1, argv + argc};
}

std::filesystem::path this_program() { return std::filesystem::read_symlink("/proc/self/exe"); }

const std::vector<std::string>& system_settings() {
  static const std::vector<std::string> none;
  return none;
}

Startable make_startable(Command& command, const std::string& path) {
  const auto executable_file = [](const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
  };
  std::string& program = command.front();
  if (program.find('/') != std::string::npos) {
    if (executable_file(program)) {
      return Startable::yes;
    }
    return ::access(program.c_str(), F_OK) == 0 ? Startable::not_executable : Startable::not_found;
  }
  std::istringstream directories(path);
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::string file = (directory.empty() ? "." : directory) + "/" + program;
    if (executable_file(file)) {
      program = file;
      return Startable::yes;
    }
  }
  return Startable::not_found;
}

RunResult run_program(const Command& command, const RunOptions& options) {
  static_cast<void>(::signal(SIGPIPE, SIG_IGN));  // a program that quits reading must not end us
  Pipe in;
  Pipe out;
  Pipe err;
  const pid_t pid =
      spawn(command, options.environment, {in.read_end, out.write_end, err.write_end});
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  ::fcntl(in.write_end, F_SETFL, O_NONBLOCK);
  if (options.input.empty()) {
    close_fd(in.write_end);
  }

  std::string collected_out;
  std::string collected_err;
  bool timed_out = false;
  std::size_t sent = 0;
  const auto deadline = Clock::now() + options.timeout;
  while (out.read_end >= 0 || err.read_end >= 0) {
    std::array<pollfd, 3> watched{
        {{out.read_end, POLLIN, 0}, {err.read_end, POLLIN, 0}, {in.write_end, POLLOUT, 0}}};
    if (::poll(watched.data(), watched.size(), remaining_ms(deadline)) == 0 &&
        Clock::now() >= deadline) {
      timed_out = true;
      end_group(pid);
      break;
    }
    if (watched[0].revents != 0 && !drain(out.read_end, collected_out)) {
      close_fd(out.read_end);
    }
    if (watched[1].revents != 0 && !drain(err.read_end, collected_err)) {
      close_fd(err.read_end);
    }
    if (watched[2].revents != 0) {
      const ssize_t count =
          ::write(in.write_end, options.input.data() + sent, options.input.size() - sent);
      sent += count > 0 ? static_cast<std::size_t>(count) : 0;
      // All sent, or the program closed its input and will read no more.
      const bool refused = count < 0 && errno != EAGAIN && errno != EINTR;
      if (refused || sent == options.input.size()) {
        close_fd(in.write_end);
      }
    }
  }
  close_fd(in.write_end);
  RunResult result = reap(pid, deadline);
  result.out = std::move(collected_out);
  result.err = std::move(collected_err);
  result.timed_out = result.timed_out || timed_out;
  return result;
}

}  // namespace checker
