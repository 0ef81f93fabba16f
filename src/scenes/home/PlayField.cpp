/*
 * Assembles the play field by building the table's art and then attaching game components and
 * colliders to the objects it returns. A PlayField is passed by reference through the Build steps,
 * each of which reads the art and stores the components it made. The art therefore has to come
 * first, and the home table itself carries the managers, while music and effects live on a
 * separate Audio object.
 */
#include "scenes/home/PlayField.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/audio/BGMPlayer.h"
#include "game/audio/SFXPlayer.h"
#include "game/audio/SoundBank.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Markers.h"
#include "game/home/RunnerConfig.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/BetterDeltaTime.h"
#include "game/track/SplineTrack.h"
#include "game/track/TrackMgr.h"
#include "game/views/ScreenVFX.h"
#include "scenes/home/PotMenu.h"
#include "scenes/home/SpeedLines.h"

namespace zb {
namespace {

constexpr int kSoundPool = 4;
constexpr Vec3 kRunnerOnHome{0, 225, 0};

Ref<BoxCollider> AddBox(SceneObject& object, Vec3 size, Vec3 center, bool trigger = false)
{
    auto box = object.AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = trigger;
    return box;
}

// `points` is the object whose children shape the spline; the track component itself goes on
// `object`.
void AddTrack(SceneObject& object, const char* name, const Ref<SceneObject>& points)
{
    auto track = object.AddComponent<SplineTrack>();
    track->_name = name;
    track->_local = true;
    track->_splinePointsParent = points;
}

void BuildHomes(PlayField& field)
{
    field.homes = field.art.table->AddComponent<HomeMgr>();
    for (const auto& anchor : field.art.homes) {
        auto home = anchor->AddComponent<RunnerHome>();
        home->_homeRot = kRunnerOnHome;
        AddBox(*anchor, {8.6f, 1.2f, 8.6f}, {0, 0.3f, 0});
        // Added in the order of the art's homes, so an index means the same home in both lists.
        field.homes->_homes.push_back(home);
    }
}

void BuildTracks(PlayField& field)
{
    field.tracks = field.art.table->AddComponent<TrackMgr>();
    AddTrack(*field.art.mainTrack, "main", field.art.trackPoints);
    AddTrack(*field.art.combatTrack, "defend", field.art.combatPoints);
    field.art.trackStart->AddComponent<TrackStart>();
    // The centre is half the height, so the box stands on the object's origin instead of being
    // sunk halfway into it.
    AddBox(*field.art.trackStart, {4.5f, 1.6f, 8.4f}, {0, 0.8f, 0});
    field.art.trash->AddComponent<Trash>();
    AddBox(*field.art.trash, {8.0f, 6.5f, 8.0f}, {0, 3.2f, 0});
    for (const auto& mark : field.art.breakPoints) {
        mark->AddComponent<BreakPoint>();
        // A trigger, unlike the other boxes here: it reports what passes through without blocking
        // it.
        AddBox(*mark, {7, 4, 1}, Vec3(0), true);
    }
    // The surface that dragged runners slide over, level with the homes.
    field.art.cloth->SetLayer(RunnerCtrl::kDragLayer);
    // A thin slab whose top is at 0.4 + 0.1 = 0.5 in the cloth's own space.
    AddBox(*field.art.cloth, {64, 0.2f, 100}, {0, 0.4f, 0});
}

void BuildAudio(PlayField& field)
{
    const SoundBank& bank = GameSounds();
    auto object = SceneObject::Create("Audio");
    auto music = object->AddComponent<BGMPlayer>();
    music->_normalClip = bank.Tune("home");
    music->_2XSpeedClip = bank.Tune("home_fast");
    // Both sources get the same looping setup; comparing addresses tells which of the two is being
    // made, to name its object.
    for (auto* source : {&music->_normalAS, &music->_battleAS}) {
        *source = SceneObject::Create(source == &music->_normalAS ? "HomeMusic" : "BattleMusic", &object->transform())
                      ->AddComponent<AudioSource>();
        (*source)->group = AudioGroup::Music;
        (*source)->loop = true;
    }
    music->_normalAS->clip = music->_normalClip;
    // Starts at the volume a fade-in would end on, so the home music is heard at once. The battle
    // source gets its clip but is not started here.
    music->_normalAS->volume = music->_fadeInTarget;
    music->_battleAS->clip = bank.Tune("battle");
    music->_normalAS->Play();
    field.music = music;

    auto sounds = object->AddComponent<SFXPlayer>();
    sounds->_sfxList = bank.effects;
    // Separate sources let effects overlap, as one source plays a single clip at a time.
    for (int i = 0; i < kSoundPool; ++i)
        sounds->_audioSources.push_back(
            SceneObject::Create("Effect " + std::to_string(i), &object->transform())->AddComponent<AudioSource>());
    field.sounds = sounds;
}

} // namespace

PlayField BuildPlayField()
{
    PlayField field;
    field.art = art::BuildHomeTable();
    field.art.table->AddComponent<BetterDeltaTime>();
    field.runners = field.art.table->AddComponent<RunnerConfigDB>();
    // Set straight after the component is added, before the tracks, homes and menu are built.
    field.runners->_config = MakeRunnerConfig();
    BuildTracks(field);
    BuildHomes(field);
    field.main = field.art.table->AddComponent<MainUICtrl>();
    BuildPotMenu(field);
    BuildAudio(field);
    auto speed = field.art.table->AddComponent<ScreenVFX>();
    speed->_screenVFX = BuildSpeedLines();
    speed->_combatTrack = field.art.combatTrack;
    return field;
}

} // namespace zb
