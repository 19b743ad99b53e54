/*
 * Collects what reaches file descriptor 1 and serves strings as readable descriptors, both through
 * temporary files. Capturing redirects the descriptor itself, so output that bypasses
 * console::out() is caught too, and the file is then read back through its own descriptor.
 */
#include "capture.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <array>
#include <cstdio>
#include <stdexcept>

#include "console/output.hpp"

namespace testing_support {

namespace {

constexpr int standard_output = 1;

// An anonymous file, removed when closed.
std::FILE* temporary_file() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    throw std::runtime_error("no temporary file");
  }
  return file;
}

}  // namespace

// Saves the file offset and puts it back at the end, so a caller part way through the file carries
// on from there.
std::string read_whole_file(int fd) {
  const auto position = ::lseek(fd, 0, SEEK_CUR);
  ::lseek(fd, 0, SEEK_SET);
  std::string content;
  constexpr unsigned chunk_size = 4096;  // the count type of Windows' read, as wide as any
  std::array<char, chunk_size> chunk{};
  for (;;) {
    const auto count = ::read(fd, chunk.data(), chunk_size);
    // A read error ends the loop as the end of the file does, and returns what was read so far.
    if (count <= 0) {
      ::lseek(fd, position, SEEK_SET);
      return content;
    }
    content.append(chunk.data(), static_cast<std::size_t>(count));
  }
}

std::string capture_standard_output(const std::function<void()>& action) {
  // Text buffered earlier must leave for the old output now, or it would be counted as captured.
  console::out().flush();
  std::FILE* file = temporary_file();
  const int saved = ::dup(standard_output);
  ::dup2(::fileno(file), standard_output);
  action();
  // This flush must come before descriptor 1 is restored, or the buffered text would miss the
  // file.
  console::out().flush();
  ::dup2(saved, standard_output);
  ::close(saved);
  std::string captured = read_whole_file(::fileno(file));
  static_cast<void>(std::fclose(file));
  return captured;
}

TemporaryInput::TemporaryInput(const std::string& content) : file_(temporary_file()) {
  // fflush moves stdio's buffer into the file before lseek rewinds the descriptor, so that reading
  // fd() starts at the first byte.
  if (std::fwrite(content.data(), 1, content.size(), file_) != content.size() ||
      std::fflush(file_) != 0 || ::lseek(fd(), 0, SEEK_SET) != 0) {
    throw std::runtime_error("cannot prepare the temporary input");
  }
}

TemporaryInput::~TemporaryInput() { static_cast<void>(std::fclose(file_)); }

// file_ keeps ownership of the descriptor, so callers must not close it.
int TemporaryInput::fd() const { return ::fileno(file_); }

}  // namespace testing_support
