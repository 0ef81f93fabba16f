#pragma once
/// NetworkConfig: the game server's settings. Every game-server request goes to `_prodBaseUrl`
/// (which ends in "/", so endpoint keys are appended to it) with the query "gameId" = `_schema`;
/// the other URLs and switches are settings only, read by nothing.
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct NetworkConfig {
    static constexpr const char* kTypeName = "NetworkConfig";
    static constexpr bool kStrict = true;
    enum class ServerType : int { LOCAL = 0, DEV = 1, PROD = 2 };

    ServerType _editorServerType = ServerType::DEV;
    bool _useDevDBInEditor = true;
    bool _useDevServerInDevBuild = true;
    std::string _localBaseUrl = "http://127.0.0.1:8080/zipquell/";
    std::string _devBaseUrl = "https://dev.example.com/zipquell/";
    std::string _prodBaseUrl = "http://127.0.0.1:8080/zipquell/";
    bool _overrideDeviceId = false;
    std::string _playAsUser;
    std::string _schema = "nomlet";

    template <class V>
    static void Describe(V& v)
    {
        v("_editorServerType", &NetworkConfig::_editorServerType);
        v("_useDevDBInEditor", &NetworkConfig::_useDevDBInEditor);
        v("_useDevServerInDevBuild", &NetworkConfig::_useDevServerInDevBuild);
        v("_localBaseUrl", &NetworkConfig::_localBaseUrl);
        v("_devBaseUrl", &NetworkConfig::_devBaseUrl);
        v("_prodBaseUrl", &NetworkConfig::_prodBaseUrl);
        v("_overrideDeviceId", &NetworkConfig::_overrideDeviceId);
        v("_playAsUser", &NetworkConfig::_playAsUser);
        v("_schema", &NetworkConfig::_schema);
    }
};

} // namespace zb
