#pragma once
/// AudioClip: a named sound held in memory as 16-bit PCM. Clips are shared and never change. A clip
/// may be made from a recipe instead: its samples are then made the first time they are asked for
/// (on the main thread), so that a sound never played takes no memory.
#include <functional>
#include <memory>
#include <string>

#include "platform/AudioDevice.h"

namespace zb {

class AudioClip {
public:
    AudioClip(std::string name, PcmBuffer pcm)
        : _name(std::move(name)), _seconds(pcm.Seconds()), _pcm(std::make_shared<const PcmBuffer>(std::move(pcm)))
    {}
    /// A clip of `seconds` whose samples `make` gives when first asked for.
    AudioClip(std::string name, double seconds, std::function<PcmBuffer()> make)
        : _name(std::move(name)), _seconds(seconds), _make(std::move(make))
    {}

    const std::string& Name() const { return _name; }
    /// Seconds.
    float Length() const { return float(_seconds); }
    const std::shared_ptr<const PcmBuffer>& Pcm() const
    {
        if (!_pcm) {
            _pcm = std::make_shared<const PcmBuffer>(_make ? _make() : PcmBuffer{});
            _make = nullptr;
        }
        return _pcm;
    }

private:
    std::string _name;
    double _seconds;
    mutable std::function<PcmBuffer()> _make;
    mutable std::shared_ptr<const PcmBuffer> _pcm;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace zb
