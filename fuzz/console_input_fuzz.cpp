// For any input, any mix of integer and real reads, and any way the input is cut into the pieces
// that successive reads of the descriptor return: every read gives the same outcome as when the
// whole input arrives at once (a refused word showing the part of it that had arrived), and the
// input is used up in a bounded number of reads.
//
// Input layout: 8 bytes choosing the reads (even: integer, odd: real), 8 bytes choosing the
// piece sizes (1 to 256, in turn), then the text.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <thread>

#include "console/input.hpp"
#include "console/output.hpp"
#include "fuzz_check.hpp"

namespace {

using console::ReadStatus;
using fuzz::require;

constexpr std::size_t header_bytes = 16;

// A readable descriptor that gives `text` whole to the first read.
int whole(std::span<const std::uint8_t> text) {
  const int fd = ::memfd_create("fuzz-input", 0);
  require(fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::lseek(fd, 0, SEEK_SET) == 0,
          "the whole input can be prepared");
  return fd;
}

// A readable descriptor whose every read returns one piece of `text`: a datagram socket keeps
// the boundaries between writes, and a thread of its own sends the pieces while they are read.
class PiecesSender {
 public:
  PiecesSender(std::span<const std::uint8_t> text, std::span<const std::uint8_t> sizes) {
    std::array<int, 2> ends{};
    require(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) == 0,
            "a socket pair opens");
    read_end_ = ends[0];
    sender_ = std::thread([text, sizes, write_end = ends[1]] {
      for (std::size_t sent = 0, turn = 0; sent < text.size(); ++turn) {
        const std::size_t size =
            std::min<std::size_t>(1U + sizes[turn % sizes.size()], text.size() - sent);
        require(::write(write_end, text.data() + sent, size) == static_cast<ssize_t>(size),
                "each piece is sent");
        sent += size;
      }
      ::close(write_end);
    });
  }
  PiecesSender(const PiecesSender&) = delete;
  PiecesSender& operator=(const PiecesSender&) = delete;
  ~PiecesSender() {
    sender_.join();
    ::close(read_end_);
  }

  [[nodiscard]] int fd() const { return read_end_; }

 private:
  int read_end_ = -1;
  std::thread sender_;
};

struct Outcome {
  ReadStatus status;
  double value;
  std::string refused;

  // The same read, where a refused word shows only what of it had arrived.
  [[nodiscard]] bool agrees_with(const Outcome& whole) const {
    // No read gives a NaN; the sign tells 0 from -0.
    return status == whole.status && value == whole.value &&
           std::signbit(value) == std::signbit(whole.value) &&
           refused.empty() == whole.refused.empty() && whole.refused.starts_with(refused);
  }
};

Outcome read_one(console::Input& input, bool integer) {
  if (integer) {
    const auto result = input.read_int32();
    return {result.status, static_cast<double>(result.value), std::string(result.word)};
  }
  const auto result = input.read_double();
  return {result.status, result.value, std::string(result.word)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < header_bytes) {
    return 0;
  }
  const std::span<const std::uint8_t> all(data, size);
  const auto reads = all.first(8);
  const auto text = all.subspan(header_bytes);
  static const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  console::Output tied(nowhere);
  const int whole_fd = whole(text);
  const PiecesSender pieces(text, all.subspan(8, 8));
  console::Input at_once(whole_fd, tied);
  console::Input piece_by_piece(pieces.fd(), tied);
  const std::size_t bound = text.size() + 1;  // every read but the last consumes a byte
  std::size_t step = 0;
  for (; step < bound; ++step) {
    const bool integer = reads[step % reads.size()] % 2 == 0;
    const Outcome expected = read_one(at_once, integer);
    require(read_one(piece_by_piece, integer).agrees_with(expected),
            "pieces read as the whole input");
    if (expected.status == ReadStatus::end_of_input) {
      break;
    }
  }
  require(step < bound, "the input is used up in a bounded number of reads");
  ::close(whole_fd);
  return 0;
}
