#pragma once
// Registers the audio component ("AudioSource") so scenes and templates can
// author it; clips load through `AddAudioLoaders` (AudioClip.h).

namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry &registry);

} // namespace engine
