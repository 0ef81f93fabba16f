#pragma once
/// AudioClip: a named sound held in memory as 16-bit PCM. Clips are shared and never change.
#include <memory>
#include <string>

#include "platform/AudioDevice.h"

namespace zb {

class AudioClip {
public:
    AudioClip(std::string name, PcmBuffer pcm)
        : _name(std::move(name)), _pcm(std::make_shared<const PcmBuffer>(std::move(pcm)))
    {}

    const std::string& Name() const { return _name; }
    /// Seconds.
    float Length() const { return float(_pcm->Seconds()); }
    const std::shared_ptr<const PcmBuffer>& Pcm() const { return _pcm; }

private:
    std::string _name;
    std::shared_ptr<const PcmBuffer> _pcm;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace zb
