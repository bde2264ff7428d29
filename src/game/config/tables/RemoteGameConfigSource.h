#pragma once
// Where the settings hub reads the SDK's remote game configuration. Read at
// each use, never cached: the SDK answers with its defaults until remote
// configuration arrives, and with the remote values after.

namespace sdk {
struct VexoltGameConfig;
} // namespace sdk

namespace game {

class IRemoteGameConfigSource {
public:
    virtual ~IRemoteGameConfigSource() = default;
    virtual const sdk::VexoltGameConfig &RemoteGameConfig() const = 0;
};

// The publisher SDK's own record.
class VexoltRemoteGameConfigSource final : public IRemoteGameConfigSource {
public:
    const sdk::VexoltGameConfig &RemoteGameConfig() const override;
};

} // namespace game
