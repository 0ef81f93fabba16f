#pragma once
/// Placed in a scene, sends one sample event to the cloud analytics service when it starts, under
/// a test identity pool and test application of its own (settings of the same forms as the game's
/// ids). Failures of the cloud service are not caught here; the engine logs them.
#include <memory>

#include "engine/scene/Component.h"
#include "net/DeploymentSettings.h"
#include "platform/analytics/Analytics.h"

namespace zb {

class AnalyticsTest final : public Component {
public:
    /// The cloud service (not owned) and the test ids; the app sets them.
    static void Configure(CloudAnalytics* cloud, AWSSettings testIds);

protected:
    void Start() override;

private:
    std::shared_ptr<CloudAnalyticsClient> _mgr;
};

} // namespace zb
