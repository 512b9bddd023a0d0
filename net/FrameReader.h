#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// Reassembles frames from the bytes of one connection, whatever way the
// stream is cut into reads. Each connection has its own reader: sharing one
// between seats would splice the bytes of two players into one message.
//
// Malformed input is not reported, only lost: a non-digit where the length
// should be is skipped but still counts as one of the four length positions,
// and when a read ends without a usable length (or with length 0) the rest of
// that read is thrown away. The next read starts over.
class FrameReader {
  public:
    // Payloads completed by this chunk, oldest first, still scrambled.
    std::vector<std::string> Feed(std::string_view chunk);

    void Reset();

    // Bytes held towards the next frame (length digits or payload).
    std::size_t Buffered() const { return buffer_.size(); }
    // Payload length being collected; 0 while the length is not yet known.
    int ExpectedLength() const { return expected_; }
    // Every byte fed since the connection began, used or thrown away.
    uint64_t BytesFed() const { return fed_; }

  private:
    std::string buffer_;
    int expected_ = 0;
    uint64_t fed_ = 0;
};

} // namespace zolu
