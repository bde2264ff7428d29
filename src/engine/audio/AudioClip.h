#pragma once
// A sound loaded from content (WAV or Ogg Vorbis). It keeps the file's bytes
// for the platform to decode and reads the length from the headers, so the
// null audio service knows how long a clip plays without decoding it.

#include "engine/scene/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Resources;

class AudioClip final : public Asset {
public:
    enum class Format { Wav, OggVorbis };

    // A clip from a file's bytes; nullptr, with a log line naming the file,
    // when they are no WAV or Ogg Vorbis stream the headers can describe.
    static std::unique_ptr<AudioClip> FromBytes(std::string_view filePath, std::string bytes);

    Format GetFormat() const { return _format; }
    // Seconds of sound.
    float Length() const { return _length; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    const std::string &Bytes() const { return _bytes; }

private:
    AudioClip() = default;

    Format _format = Format::Wav;
    float _length = 0.0f;
    int _frequency = 0;
    int _channels = 0;
    std::string _bytes;
};

// Lets `Resources` load ".wav" and ".ogg" files as clips.
void AddAudioLoaders(Resources &resources);

} // namespace engine
