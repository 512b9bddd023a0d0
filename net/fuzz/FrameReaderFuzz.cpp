/*
 * Fuzzes FrameReader in one of two modes picked by the input. In the first, arbitrary bytes are
 * fed in arbitrary reads, and counts and invariants are checked after each read. In the second,
 * frames built with MakeFrame are fed in slices the fuzzer chooses, and must come back unchanged.
 */
#include "common/fuzz/FuzzInput.h"
#include "net/FrameReader.h"
#include "net/Framing.h"

#include <cstdio>
#include <cstdlib>

using namespace zolu;
using zolu::fuzz::FuzzInput;

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void CheckState(const FrameReader& reader) {
    // With no length pending, fewer than kLengthFieldSize bytes may wait. With a length known,
    // fewer than that length may wait, or Feed should already have delivered the frame.
    Require(reader.ExpectedLength() >= 0 && reader.ExpectedLength() <= 9999, "length out of range");
    if (reader.ExpectedLength() == 0)
        Require(reader.Buffered() < kLengthFieldSize, "more than three digits wait for a length");
    else
        Require(reader.Buffered() < size_t(reader.ExpectedLength()), "a full frame was kept back");
}

// Whatever a peer sends, in whatever reads: nothing crashes, every delivered
// payload is one the length field can announce, and no byte is made up.
void HostileStream(FuzzInput& in) {
    const std::string key = in.Text(64);
    FrameReader reader;
    size_t fed = 0, delivered = 0;
    while (in.Remaining() > 0) {
        const std::string read = in.Text(2048);
        fed += read.size();
        for (const std::string& payload : reader.Feed(read)) {
            Require(!payload.empty() && payload.size() <= kMaxMessageLength, "payload size");
            // Each payload is counted together with its length field, so delivered exceeding fed
            // would mean the reader invented bytes.
            delivered += payload.size() + kLengthFieldSize;
            // The tag and data split of the descrambled payload must share out its bytes exactly.
            const SplitMessage m = SplitTag(Scramble(key, payload));
            Require(m.tag.size() + m.data.size() == payload.size(), "tag and data lose bytes");
        }
        Require(delivered <= fed, "more delivered than received");
        Require(reader.BytesFed() == fed, "byte count");
        CheckState(reader);
    }
}

// Well-formed frames arrive exactly as sent, however the stream is cut.
void HonestStream(FuzzInput& in) {
    const std::string key = in.Text(64);
    // Read sizes (1..256) taken in turn; the fuzzer explores how reads fall.
    std::string cuts = in.Text(256);
    // Empty cuts fall back to one fixed size: byte 3 gives pieces of 1 + 3 = 4 bytes.
    if (cuts.empty()) cuts = "\x03";
    std::vector<std::string> messages;
    std::string stream;
    while (in.Remaining() > 0 && messages.size() < 64) {
        std::string message = in.Text(kMaxMessageLength);
        // An empty message ends the list, since the reader never delivers empty payloads and one
        // could not be expected back.
        if (message.empty()) break;
        stream += MakeFrame(key, message);
        messages.push_back(std::move(message));
    }
    FrameReader reader;
    std::vector<std::string> got;
    size_t at = 0;
    for (size_t turn = 0; at < stream.size(); ++turn) {
        // A cut byte b gives a piece of b + 1 bytes; for example "\x00" feeds the stream one byte
        // at a time.
        const size_t piece = 1 + static_cast<unsigned char>(cuts[turn % cuts.size()]);
        const size_t take = std::min(piece, stream.size() - at);
        for (auto& payload : reader.Feed(std::string_view(stream).substr(at, take)))
            got.push_back(Scramble(key, payload));
        at += take;
    }
    Require(got == messages, "honest frames altered");
    // After a whole stream of complete frames, nothing may be left waiting in the reader.
    Require(reader.Buffered() == 0 && reader.ExpectedLength() == 0, "honest stream left bytes behind");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    if (in.Bool())
        HostileStream(in);
    else
        HonestStream(in);
    // This always returns 0, because failures abort through Require instead.
    return 0;
}
