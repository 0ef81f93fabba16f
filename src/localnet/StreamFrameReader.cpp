/*
 * Parses straight from the caller's bytes, or from _pending with the new read appended if
 * something was left over. The half-built frame and the unparsed bytes live on between calls, so a
 * reader belongs to one stream.
 */
#include "localnet/StreamFrameReader.h"

namespace zb {

bool StreamFrameReader::Feed(const uint8_t* bytes, int count, const FrameHandler& onFrame,
                             const std::function<bool()>& keepGoing)
{
    if (count <= 0)
        return true;
    const bool carried = !_pending.empty();
    if (carried)
        _pending.insert(_pending.end(), bytes, bytes + count);
    const uint8_t* src = carried ? _pending.data() : bytes;
    const int size = carried ? int(_pending.size()) : count;
    int pos = 0;
    while (pos < size) {
        // Stopping here loses nothing: the unparsed rest is kept below.
        if (keepGoing && !keepGoing())
            break;
        if (!_frame) {
            if (size - pos < 4)
                break; // the signature has to come in one piece
            _frame = std::make_shared<NetworkData>();
        }
        const int next = _frame->ReceiveData(src, pos, size);
        if (_frame->IsFailed() || _frame->IsStuck()) {
            _frame.reset();
            _pending.clear();
            return false;
        }
        pos = next;
        if (!_frame->IsDone())
            break; // a header field or the payload goes on in the next read
        onFrame(std::move(_frame));
        _frame.reset();
    }
    // Keeps just the unparsed tail: if a 10-byte read holds a 7-byte frame, the last 3 bytes wait
    // for the next read.
    if (carried)
        _pending.erase(_pending.begin(), _pending.begin() + pos);
    else
        _pending.assign(bytes + pos, bytes + size);
    return true;
}

} // namespace zb
