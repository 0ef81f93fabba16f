#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/assets/ResourcesTemplateLoader.h"
#include "framework/pools/Template.h"

namespace zb {
namespace {

class ResourcesTest : public test::FrameworkTest {
protected:
    void TearDown() override
    {
        Resources::Clear();
        ResourcesTemplateLoader::Reset();
        test::FrameworkTest::TearDown();
    }
};

struct Tuning : ConfigAsset {
    explicit Tuning(int v) : value(v) {}
    int value;
};

TEST_F(ResourcesTest, OneLiveInstancePerTemplatePath)
{
    Resources::RegisterTemplate("ui/panel", MakeTemplate("panel(Clone)", [](SceneObject&) {}));
    Ref<SceneObject> first = SceneObject::Create("first"), second = SceneObject::Create("second");
    auto load = ResourcesTemplateLoader::LoadTemplate("ui/panel", &first->transform());
    EXPECT_EQ(ResourcesTemplateLoader::LoadTemplate("ui/panel", &second->transform()), load);
    EXPECT_FALSE(ResourcesTemplateLoader::GetTemplateIfAlreadyLoaded("ui/panel"));
    Step();
    Ref<SceneObject> instance = ResourcesTemplateLoader::GetTemplateIfAlreadyLoaded("ui/panel");
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Name(), "panel");
    EXPECT_EQ(instance->ParentObject(), first.Get());
    EXPECT_FALSE(ResourcesTemplateLoader::UnloadTemplate("ui/panel"));
    Step();
    EXPECT_FALSE(instance);

    // Unloaded before it completes: no instance; loaded again meanwhile: under the newest parent.
    ResourcesTemplateLoader::LoadTemplate("ui/panel", &first->transform());
    EXPECT_TRUE(ResourcesTemplateLoader::UnloadTemplate("ui/panel"));
    Step();
    EXPECT_FALSE(ResourcesTemplateLoader::GetTemplateIfAlreadyLoaded("ui/panel"));
    ResourcesTemplateLoader::LoadTemplate("ui/panel", &first->transform());
    ResourcesTemplateLoader::UnloadTemplate("ui/panel");
    ResourcesTemplateLoader::LoadTemplate("ui/panel", &second->transform());
    Step();
    ASSERT_TRUE(ResourcesTemplateLoader::GetTemplateIfAlreadyLoaded("ui/panel"));
    EXPECT_EQ(ResourcesTemplateLoader::GetTemplateIfAlreadyLoaded("ui/panel")->ParentObject(), second.Get());
}

TEST_F(ResourcesTest, ConfigAssetsPreferTheirOverride)
{
    Resources::RegisterAsset("tuning", std::make_shared<Tuning>(1));
    std::vector<int> got;
    auto collect = [&](std::shared_ptr<Tuning> t) { got.push_back(t ? t->value : -1); };
    ConfigAssetHelper::LoadConfigAssetAsync<Tuning>("tuning", collect);
    Steps(2);
    Resources::RegisterAsset("Overrides/tuning", std::make_shared<Tuning>(2));
    ConfigAssetHelper::LoadConfigAssetAsync<Tuning>("tuning", collect);
    ConfigAssetHelper::LoadConfigAssetAsync<Tuning>("missing", collect);
    Steps(2);
    EXPECT_EQ(got, (std::vector<int>{1, 2, -1}));
    EXPECT_TRUE(log.Contains("Could not find asset at path: Overrides/tuningFalling back on: tuning"));
}

} // namespace
} // namespace zb
