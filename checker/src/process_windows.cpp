// Programs started on pipes, the Windows way: CreateProcessW on anonymous pipes, a thread that
// reads each of standard output and standard error as it comes, and a Job object that holds the
// program and all it starts, bounds what they use, and ends them together. Windows cannot show
// a program asleep in a read: the conversation sees it wait by its quiet.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "checker/process.hpp"
#include "child.hpp"

namespace checker {

namespace {

// A handle, closed with it.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }

  [[nodiscard]] HANDLE get() const { return handle_; }
  [[nodiscard]] explicit operator bool() const { return handle_ != nullptr; }
  void close() {
    if (handle_ != nullptr) {
      ::CloseHandle(std::exchange(handle_, nullptr));
    }
  }

 private:
  HANDLE handle_ = nullptr;
};

[[noreturn]] void fail(const char* what) {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// `text`, UTF-8, as Windows' own functions take it.
std::wstring wide(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
  return result;
}

// `text`, UTF-16, in UTF-8.
std::string narrow(std::wstring_view text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

// `word` as the C runtime's command line parser reads it back: quoted where it holds a blank or
// a quote, with each quote, and each run of backslashes before one, escaped.
std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return word;
  }
  std::wstring result = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t character : word) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    result.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    result.push_back(character);
    backslashes = 0;
  }
  result.append(2 * backslashes, L'\\');  // doubled before the closing quote
  return result + L"\"";
}

std::wstring command_line(const Command& command) {
  std::wstring line;
  for (const std::string& word : command) {
    line += (line.empty() ? L"" : L" ") + quoted(wide(word));
  }
  return line;
}

// `environment` as CreateProcessW takes it: each setting ended by a null, then one more.
std::wstring environment_block(const Environment& environment) {
  std::wstring block;
  for (const std::string& setting : environment) {
    block += wide(setting) + L'\0';
  }
  return block + L'\0';
}

// How a program that Windows ended for a fault reads on POSIX: the signal that ends a process
// there for the same fault. 0 for an ordinary exit status.
int signal_of(DWORD status) {
  constexpr int segmentation_fault = 11;
  constexpr int arithmetic_fault = 8;
  switch (status) {
    case STATUS_ACCESS_VIOLATION:
    case STATUS_STACK_OVERFLOW:
      return segmentation_fault;
    case STATUS_INTEGER_DIVIDE_BY_ZERO:
    case STATUS_INTEGER_OVERFLOW:
      return arithmetic_fault;
    default:
      return 0;
  }
}

// The errno that says why Windows refused to start a program.
int refusal_errno(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return ENOEXEC;  // a script, or a program for another system
  }
}

// One of a program's output streams, read by a thread of its own as it comes, so that the
// program never waits for it to be read. The thread keeps its share of this until the stream
// ends: a program that outlives the conversation cannot take it away.
struct Stream {
  std::mutex lock;
  std::condition_variable changed;
  std::string unread;
  bool ended = false;
  bool dropped = false;  // what comes is no longer wanted
};

void read_to_end(Handle pipe, const std::shared_ptr<Stream>& stream, std::size_t most_kept) {
  std::vector<char> chunk(std::size_t{1} << 16U);
  DWORD count = 0;
  while (::ReadFile(pipe.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr) !=
             FALSE &&
         count > 0) {
    const std::scoped_lock held(stream->lock);
    if (!stream->dropped) {
      const std::size_t room = most_kept - std::min(most_kept, stream->unread.size());
      stream->unread.append(chunk.data(), std::min<std::size_t>(count, room));
    }
    stream->changed.notify_all();
  }
  const std::scoped_lock held(stream->lock);
  stream->ended = true;
  stream->changed.notify_all();
}

std::shared_ptr<Stream> read_in_background(Handle pipe, std::size_t most_kept) {
  auto stream = std::make_shared<Stream>();
  std::thread(read_to_end, std::move(pipe), stream, most_kept).detach();
  return stream;
}

// A pipe's two ends.
struct Pipe {
  Handle read_end;
  Handle write_end;

  Pipe() {
    constexpr DWORD buffer = 1U << 16U;
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (::CreatePipe(&read, &write, nullptr, buffer) == FALSE) {
      fail("CreatePipe");
    }
    read_end = Handle(read);
    write_end = Handle(write);
  }
};

// The limits of `limits` on a job: its memory, each process's processor time, how many processes
// it holds. Always: its processes end when it is closed, and a fault ends a process at once, with
// no window asking what to do.
void limit(HANDLE job, const std::optional<ResourceLimits>& limits) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION information{};
  auto& basic = information.BasicLimitInformation;
  basic.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  if (limits) {
    constexpr std::int64_t ticks_a_second = 10'000'000;  // of 100 ns
    basic.LimitFlags |= JOB_OBJECT_LIMIT_JOB_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME |
                        JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
    information.JobMemoryLimit = static_cast<SIZE_T>(
        std::min<std::uint64_t>(limits->memory_bytes, std::numeric_limits<SIZE_T>::max()));
    basic.PerProcessUserTimeLimit.QuadPart =
        static_cast<std::int64_t>(limits->processor_seconds) * ticks_a_second;
    basic.ActiveProcessLimit = static_cast<DWORD>(limits->processes);
  }
  ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &information,
                            sizeof information);
}

// Only one program at a time is started with ends that it may inherit: another started meanwhile
// would inherit them too, and hold the pipes open.
std::mutex& inheritance_lock() {
  static std::mutex lock;
  return lock;
}

// A program on three pipes, in a job of its own, ended with everything it started when the
// conversation ends.
class WindowsChild final : public Conversation::Child {
 public:
  WindowsChild(const Command& command, const Environment& environment,
               const Confinement& confinement)
      : job_(::CreateJobObjectW(nullptr, nullptr)) {
    if (!job_) {
      fail("CreateJobObject");
    }
    limit(job_.get(), confinement.limits);
    Pipe in;
    Pipe out;
    Pipe err;
    start(command, environment, {in.read_end.get(), out.write_end.get(), err.write_end.get()});
    input_ = std::move(in.write_end);
    output_ = read_in_background(std::move(out.read_end), std::string::npos);
    error_ = read_in_background(std::move(err.read_end), most_error_kept);
  }
  WindowsChild(const WindowsChild&) = delete;
  WindowsChild& operator=(const WindowsChild&) = delete;

  ~WindowsChild() override { ::TerminateJobObject(job_.get(), 1); }

  bool output_ready(std::chrono::milliseconds wait) override {
    std::unique_lock held(output_->lock);
    return output_->changed.wait_for(held, wait,
                                     [&] { return !output_->unread.empty() || output_->ended; });
  }

  void read_output(std::string& sink) override {
    const std::scoped_lock held(output_->lock);
    sink += std::exchange(output_->unread, {});
    output_seen_ended_ = output_->ended;
  }

  [[nodiscard]] bool output_ended() const override { return output_seen_ended_; }

  [[nodiscard]] bool waits_for_input() const override { return false; }

  void send(std::string_view text) override {
    while (input_ && !text.empty()) {
      DWORD count = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), MAXDWORD));
      if (::WriteFile(input_.get(), text.data(), size, &count, nullptr) == FALSE) {
        return;  // the program closed its input, or ended
      }
      text.remove_prefix(count);
    }
  }

  void end_input() override { input_.close(); }

  // Windows cannot close a pipe's end while a thread reads it: what comes is read and dropped.
  void stop_reading() override {
    const std::scoped_lock held(output_->lock);
    output_->dropped = true;
    output_->unread.clear();
    output_seen_ended_ = true;
  }

  RunResult end(std::chrono::milliseconds timeout) override {
    const auto deadline = Clock::now() + timeout;
    RunResult result;
    {
      std::unique_lock held(error_->lock);
      result.timed_out = !error_->changed.wait_until(held, deadline, [&] { return error_->ended; });
    }
    result.timed_out =
        result.timed_out ||
        ::WaitForSingleObject(process_.get(), static_cast<DWORD>(remaining(deadline).count())) !=
            WAIT_OBJECT_0;
    ::TerminateJobObject(job_.get(), 1);  // it, where it timed out, and all it left running
    ::WaitForSingleObject(process_.get(), INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process_.get(), &status);
    result.signal = signal_of(status);
    result.status = result.signal != 0 ? signal_status + result.signal : static_cast<int>(status);
    result.err = error();
    return result;
  }

  [[nodiscard]] const std::string& error() const override {
    const std::scoped_lock held(error_->lock);
    error_read_ = error_->unread;
    return error_read_;
  }

  [[nodiscard]] std::int64_t id() const override { return process_id_; }

 private:
  // The ends that the program is started with as its standard streams.
  struct Streams {
    HANDLE in;
    HANDLE out;
    HANDLE err;
  };

  // Starts `command` suspended, puts it in the job, then lets it run: nothing it starts can be
  // outside the job. Throws CannotStart when Windows refuses to run its program.
  void start(const Command& command, const Environment& environment, Streams streams) {
    std::wstring line = command_line(command);
    std::wstring settings = environment_block(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams.in;
    startup.hStdOutput = streams.out;
    startup.hStdError = streams.err;
    PROCESS_INFORMATION started{};
    {
      const std::scoped_lock held(inheritance_lock());
      for (HANDLE end : {streams.in, streams.out, streams.err}) {
        ::SetHandleInformation(end, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
      }
      // Found already (see make_startable), the program is named by the command line alone, so
      // that Windows adds .exe where its name has no extension.
      const bool created =
          ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                           settings.data(), nullptr, &startup, &started) != FALSE;
      const DWORD error = ::GetLastError();
      for (HANDLE end : {streams.in, streams.out, streams.err}) {
        ::SetHandleInformation(end, HANDLE_FLAG_INHERIT, 0);
      }
      if (!created) {
        throw CannotStart(command.front(), refusal_errno(error));
      }
    }
    process_ = Handle(started.hProcess);
    const Handle thread(started.hThread);
    process_id_ = started.dwProcessId;
    if (::AssignProcessToJobObject(job_.get(), process_.get()) == FALSE) {
      ::TerminateProcess(process_.get(), 1);
      fail("AssignProcessToJobObject");
    }
    ::ResumeThread(thread.get());
  }

  // The status of a program that a fault ended reads as that of one that signal N ended.
  static constexpr int signal_status = 128;

  Handle job_;
  Handle process_;
  std::int64_t process_id_ = 0;
  Handle input_;
  std::shared_ptr<Stream> output_;
  std::shared_ptr<Stream> error_;
  bool output_seen_ended_ = false;
  mutable std::string error_read_;
};

// Whether `file` is a program that Windows may start: .exe and .com, as CreateProcess runs them.
bool program_file(const std::filesystem::path& file) {
  std::error_code unreadable;
  return std::filesystem::is_regular_file(file, unreadable);
}

// `file`, or where it names none, the program that it names without its extension.
std::optional<std::filesystem::path> program_named(const std::filesystem::path& file) {
  if (program_file(file)) {
    return file;
  }
  if (!file.has_extension()) {
    for (const char* extension : {".exe", ".com"}) {
      std::filesystem::path with = file;
      with += extension;
      if (program_file(with)) {
        return with;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Conversation::Child> Conversation::Child::start(const Command& command,
                                                                const Environment& environment,
                                                                const Confinement& confinement) {
  return std::make_unique<WindowsChild>(command, environment, confinement);
}

// Each program runs in a job that ends with its last handle: when an interrupt (Ctrl-C, Ctrl-Break,
// the console closed) ends this process, Windows ends them all.
void stop_children_when_interrupted() { ::SetConsoleCtrlHandler(nullptr, FALSE); }

// A C runtime gives main its arguments in the system's code page, in which a learner's folder
// named "élève" may have no letters: they are read again as Windows holds them, in UTF-16.
std::vector<std::string> command_line_words(int /*argc*/, char** /*argv*/) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> words(
      ::CommandLineToArgvW(::GetCommandLineW(), &count), ::LocalFree);
  std::vector<std::string> result;
  for (int at = 1; words && at < count; ++at) {
    result.push_back(narrow(words.get()[at]));
  }
  return result;
}

std::filesystem::path this_program() {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(2 * name.size());
  }
}

const std::vector<std::string>& system_settings() {
  // Without these, many programs cannot start on Windows: Python finds no random source without
  // SYSTEMROOT, a compiler no temporary folder without TEMP.
  static const std::vector<std::string> names = {
      "SYSTEMROOT", "SYSTEMDRIVE", "WINDIR",       "TEMP",    "TMP",        "PATHEXT",
      "COMSPEC",    "USERPROFILE", "LOCALAPPDATA", "APPDATA", "PROGRAMDATA"};
  return names;
}

Startable make_startable(Command& command, const std::string& path) {
  const std::filesystem::path program = std::filesystem::u8path(command.front());
  const bool has_folder = program.has_parent_path();
  // Windows looks for a program named alone in the current folder, then in PATH's.
  std::vector<std::filesystem::path> candidates = {program};
  if (!has_folder) {
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ';');) {
      if (!folder.empty()) {
        candidates.push_back(std::filesystem::u8path(folder) / program);
      }
    }
  }
  for (const std::filesystem::path& candidate : candidates) {
    if (const std::optional<std::filesystem::path> found = program_named(candidate)) {
      const std::u8string name = found->u8string();
      command.front().assign(name.begin(), name.end());
      return Startable::yes;
    }
  }
  std::error_code unreadable;
  return std::filesystem::exists(program, unreadable) ? Startable::not_executable
                                                      : Startable::not_found;
}

RunResult run_program(const Command& command, const RunOptions& options) {
  const auto deadline = Clock::now() + options.timeout;
  const std::unique_ptr<Conversation::Child> started =
      Conversation::Child::start(command, options.environment, {});
  Conversation::Child& child = *started;
  // The input is written beside the reads, so that a program that writes before it reads never
  // waits for it; the thread ends once the program ends, ended by `end` at the latest.
  std::thread writer([&] {
    child.send(options.input);
    child.end_input();
  });
  std::string out;
  while (!child.output_ended() && child.output_ready(remaining(deadline))) {
    child.read_output(out);
  }
  RunResult result = child.end(remaining(deadline));
  writer.join();
  result.out = std::move(out);
  return result;
}

}  // namespace checker
