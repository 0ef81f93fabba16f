// A seeded monkey plays the real game against a local server in trouble: random taps on buttons and
// on bare screen, drags between homes, the track and the bin, waits, pauses, scene reloads and
// restarts, while the server is at times slow, down, refusing, or garbles its replies. Under the
// sanitizers it must find no crash and no undefined behaviour; after every spell of trouble the
// overlay clears and the table can be played; after a restart the wallet and the runners are the
// server's.
//
// The short run below is part of the suite. A long run takes its seeds and game minutes from the
// environment and plays several seeds at once, each with its log in the folder it names:
//
//     ZB_MONKEY_SEEDS=100-149 ZB_MONKEY_MINUTES=30 ZB_MONKEY_JOBS=4 \
//         build/sanitize/tests/app_tests --gtest_filter='Monkey.*'
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "datastore/DeviceID.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/CombatHUD.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Menu3D.h"
#include "game/runners/RunnerCtrl.h"
#include "game/startup/StartUpLoading.h"
#include "net/RequestProcessor.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "server/storage/Store.h"
#include "support/GameDriver.h"
#include "support/ServerFaults.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

using Mode = test::ServerFaults::Mode;

/// What one life (start to quit) did, summed over a seed's lives.
struct Tally {
    int buttonTaps = 0, screenTaps = 0, drags = 0, waits = 0, pauses = 0, reloads = 0;
    int troubles = 0, disturbed = 0, recoveries = 0, restarts = 0, kills = 0, reports = 0;
    double gameSeconds = 0;

    void Add(const Tally& o)
    {
        buttonTaps += o.buttonTaps, screenTaps += o.screenTaps, drags += o.drags, waits += o.waits;
        pauses += o.pauses, reloads += o.reloads, troubles += o.troubles, disturbed += o.disturbed;
        recoveries += o.recoveries, restarts += o.restarts, kills += o.kills, reports += o.reports;
        gameSeconds += o.gameSeconds;
    }
    void Write(const std::filesystem::path& file) const
    {
        std::ofstream out(file);
        out << buttonTaps << ' ' << screenTaps << ' ' << drags << ' ' << waits << ' ' << pauses << ' ' << reloads << ' '
            << troubles << ' ' << disturbed << ' ' << recoveries << ' ' << restarts << ' ' << kills << ' ' << reports
            << ' ' << gameSeconds << '\n';
    }
    static Tally Read(const std::filesystem::path& file)
    {
        Tally t;
        std::ifstream in(file);
        in >> t.buttonTaps >> t.screenTaps >> t.drags >> t.waits >> t.pauses >> t.reloads >> t.troubles >>
            t.disturbed >> t.recoveries >> t.restarts >> t.kills >> t.reports >> t.gameSeconds;
        return t;
    }
    std::string Line() const
    {
        std::ostringstream out;
        out << int(gameSeconds / 60) << " game min, " << buttonTaps << " button taps, " << screenTaps
            << " screen taps, " << drags << " drags, " << waits << " waits, " << pauses << " pauses, " << reloads
            << " reloads, " << restarts << " restarts (" << kills << " killed), " << troubles << " spells of trouble ("
            << disturbed << " exchanges disturbed), " << recoveries << " recoveries, " << reports
            << " garbled replies reported";
        return out.str();
    }
};

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
}

bool Ready()
{
    return test::GameDriver::Ready();
}

/// The middle of a button that a press there would reach, or nothing.
std::optional<Vec2> Reachable(test::GameDriver& game, const Button& button)
{
    if (!button.Interactable())
        return std::nullopt;
    auto rect = button.Owner().GetComponent<RectTransform>();
    if (!rect)
        return std::nullopt;
    const Vec2 point = rect->ScreenRect().Center();
    if (!game.Reaches(point, button.Owner()))
        return std::nullopt;
    return point;
}

/// Buttons that a press reaches, with their points; `filter` picks by name.
std::vector<std::pair<std::string, Vec2>> ReachableButtons(test::GameDriver& game,
                                                           bool (*filter)(const std::string&) = nullptr)
{
    std::vector<std::pair<std::string, Vec2>> out;
    for (const Ref<Button>& button : game.engine().GetScene().FindAll<Button>()) {
        const std::string& name = button->Owner().Name();
        if (filter && !filter(name))
            continue;
        if (auto point = Reachable(game, *button.Get()))
            out.emplace_back(name, *point);
    }
    return out;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The buttons that close what covers the table, as a player who wants back to it presses them.
bool ClosesSomething(const std::string& name)
{
    for (const char* end :
         {"Close", "Cancel", "CancelButton", "DialogButton", "Ok", "OkButton", "CloseButton", "Skip", "Back", "Home"})
        if (EndsWith(name, end))
            return true;
    return false;
}

/// Whether the table lies open: logged in, no overlay, dialog or anything else a player would close
/// (a reward, say, which leaves the homes in reach), and a press on a home reaches it.
bool TableOpen(test::GameDriver& game)
{
    if (!Ready() || LoadingUI::IsShowing() || GenericDialog::IsShowing() ||
        !ReachableButtons(game, &ClosesSomething).empty())
        return false;
    auto field = MainUICtrl::_inst();
    auto combat = CombatHUD::_inst();
    if (!field || field->_battleOngoing || (combat && combat->IsActive()))
        return false;
    const auto point = game.ScreenPointOf("Home 0");
    auto home = game.Find("Home 0");
    return home && point && game.Reaches(*point, *home);
}

/// A runner that sits in its home (one out on the track cannot be dragged), or none.
RunnerModelPtr SittingRunner()
{
    for (const RunnerModelPtr& runner : Data()->_runners)
        if (runner && !runner->is_running && runner->slot >= 0 && runner->slot < PlayerModel::MAX_SLOTS)
            return runner;
    return nullptr;
}

bool Holds(const RunnerModelPtr& runner)
{
    return std::find(Data()->_runners.begin(), Data()->_runners.end(), runner) != Data()->_runners.end();
}

/// The runners as "id level slot", sorted, and the wallet, as the game or the server holds them.
struct Holdings {
    std::vector<std::string> runners;
    int64_t coins = 0, gems = 0, tickets = 0;
    bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h)
{
    out << h.coins << " coins, " << h.gems << " gems, " << h.tickets << " tickets; runners";
    for (const std::string& r : h.runners)
        out << " [" << r << "]";
    return out;
}

Holdings GameHoldings()
{
    Holdings h;
    for (const RunnerModelPtr& runner : Data()->_runners)
        h.runners.push_back(runner->runner_id + " " + std::to_string(runner->Level()) + " " +
                            std::to_string(runner->slot));
    std::sort(h.runners.begin(), h.runners.end());
    h.coins = Data()->_player->sc_bank;
    h.gems = Data()->_player->gems;
    h.tickets = Data()->_player->tickets;
    return h;
}

Holdings ServerHoldings(const std::filesystem::path& folder)
{
    Holdings h;
    auto store = server::Store::Open((folder / "server.db").string());
    const auto state = store->LoadByUser(DeviceID::Get());
    if (!state)
        return h;
    for (const auto& [id, runner] : state->runners)
        h.runners.push_back(id + " " + std::to_string(runner.level) + " " + std::to_string(runner.slot));
    std::sort(h.runners.begin(), h.runners.end());
    h.coins = state->player.sc_bank;
    h.gems = state->player.gems;
    h.tickets = state->player.tickets;
    return h;
}

/// One life of the game: from a start on the seed's folder to a quit, a kill or the end of its time.
class Life {
public:
    Life(uint64_t seed, int index, std::filesystem::path folder)
        : _faults(std::make_shared<test::ServerFaults>(seed * 1000 + uint64_t(index))),
          _game(test::GameDriver::Options{.seed = seed * 1000 + uint64_t(index), .dataDir = folder, .faults = _faults}),
          _random(seed * 7919 + uint64_t(index)),
          _folder(std::move(folder)),
          _index(index)
    {}

    /// Plays for at most `seconds` of game time or until a restart is drawn, which quits (or kills)
    /// the game wherever it is; at the end of its time the trouble ends and the table must come back.
    void Play(double seconds)
    {
        ASSERT_TRUE(_game.RunUntil(Ready, 300)) << "the game does not start: " << Screen();
        if (_index > 0)
            ExpectTheServersHoldings();
        const double start = _game.clock().SteadySeconds();
        while (_game.clock().SteadySeconds() - start < seconds && !_restart) {
            Turn();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        if (!_restart)
            EndTrouble();
        _tally.disturbed = _faults->Disturbed();
        _tally.gameSeconds = _game.clock().SteadySeconds() - start;
    }

    bool Restarts() const { return _restart; }
    bool Kills() const { return _kill; }
    Tally& tally() { return _tally; }

private:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_random); }
    size_t Pick(size_t n) { return size_t(_random() % n); }

    void Turn()
    {
        static const std::vector<std::pair<int, void (Life::*)()>> kTurns = {
            {30, &Life::TapButton}, {8, &Life::TapScreen}, {20, &Life::DragRunner},
            {15, &Life::WaitShort}, {4, &Life::WaitLong},  {2, &Life::Pause},
            {2, &Life::Reload},     {6, &Life::Trouble},   {1, &Life::Restart},
        };
        int total = 0;
        for (const auto& [weight, turn] : kTurns)
            total += weight;
        const int exceptions = Log::ExceptionCount();
        const bool garbling = _faults->Current() == Mode::Garbling;
        int roll = int(Pick(size_t(total)));
        for (const auto& [weight, turn] : kTurns) {
            if ((roll -= weight) < 0) {
                (this->*turn)();
                break;
            }
        }
        _game.RunFor(Uniform(0, 0.5));
        // The game reports a reply that makes no sense (more runners than homes, say) as an
        // exception; with the server garbling, that is its right answer.
        if (garbling) {
            const int reported = Log::ExceptionCount() - exceptions;
            _game.ForgiveExceptions(reported);
            _tally.reports += reported;
        }
    }

    void TapButton()
    {
        const auto buttons = ReachableButtons(_game);
        if (buttons.empty())
            return WaitShort();
        _game.TapAt(buttons[Pick(buttons.size())].second);
        ++_tally.buttonTaps;
    }

    void TapScreen()
    {
        _game.TapAt(Vec2(Uniform(0, Canvas::kReferenceSize.x), Uniform(0, Canvas::kReferenceSize.y)));
        ++_tally.screenTaps;
    }

    void DragRunner()
    {
        std::vector<std::string> homes;
        for (int slot = 0; slot < PlayerModel::MAX_SLOTS; ++slot)
            homes.push_back("Home " + std::to_string(slot));
        std::vector<std::string> targets = homes;
        for (const char* other : {"Trash", "TrackStart", "Cloth", "TrackStart", "Trash"})
            targets.emplace_back(other);
        const auto from = _game.ScreenPointOf(homes[Pick(homes.size())]);
        const auto to = _game.ScreenPointOf(targets[Pick(targets.size())]);
        if (!from || !to)
            return TapScreen();
        _game.DragBetween(*from, *to);
        ++_tally.drags;
    }

    void WaitShort()
    {
        _game.RunFor(Uniform(0.2, 3));
        ++_tally.waits;
    }

    /// A long look at the table, at ten frames a second.
    void WaitLong()
    {
        const double seconds = Uniform(10, 120);
        for (double t = 0; t < seconds; t += 0.1)
            _game.Step(0.1);
        ++_tally.waits;
    }

    /// The window is minimised for a while; past five minutes the game starts itself anew.
    void Pause()
    {
        _game.engine().SetPaused(true);
        _game.clock().Advance(Uniform(1, 420));
        _game.engine().SetPaused(false);
        ++_tally.pauses;
    }

    void Reload()
    {
        _game.engine().GetScene().Load(kReloadScene);
        ++_tally.reloads;
    }

    /// The server's state changes: back to normal (after which the table must come back), or into
    /// one kind of trouble.
    void Trouble()
    {
        const int kind = int(Pick(8));
        if (kind < 3)
            return EndTrouble();
        if (!_game.ServerRunning())
            _game.RestartServer();
        ++_tally.troubles;
        _inTrouble = true;
        switch (kind) {
        case 3:
            _faults->Set(Mode::Slow, Uniform(1, 45));
            break;
        case 4:
            _faults->Set(Mode::Refusing);
            break;
        case 5:
        case 6:
            _faults->Set(Mode::Garbling);
            break;
        default:
            _faults->Set(Mode::None);
            _game.StopServer();
            break;
        }
    }

    /// The server serves well again: within a few minutes of play the overlay clears and the table
    /// is open, as a player finds it who closes what shows.
    void EndTrouble()
    {
        _faults->Set(Mode::None);
        if (!_game.ServerRunning())
            _game.RestartServer();
        if (!std::exchange(_inTrouble, false))
            return;
        ++_tally.recoveries;
        ASSERT_TRUE(BackToTheTable()) << "a dead end after the trouble ended: " << Screen();
        ExpectAPurchaseGoesThrough();
    }

    /// Closes what covers the table, as a player does, until the table lies open and still with no
    /// exchange under way: a merge's reply takes its two runners off the list and puts one on, so a
    /// count taken before it would miss a runner bought meanwhile. What a late reply brings up (a
    /// purchase's award, say) is closed in turn. False when ten minutes do not do it.
    bool BackToTheTable()
    {
        const double until = _game.clock().SteadySeconds() + 600;
        while (_game.clock().SteadySeconds() < until) {
            if (TableOpen(_game)) {
                WaitUntilQuiet();
                WaitUntilTheTableRests();
                if (TableOpen(_game))
                    return true;
            }
            const auto closers = ReachableButtons(_game, &ClosesSomething);
            if (!closers.empty())
                _game.TapAt(closers[Pick(closers.size())].second);
            _game.RunFor(0.5);
        }
        return false;
    }

    /// The table can be played: a quick buy lands a runner, or on a full table the bin takes one.
    void ExpectAPurchaseGoesThrough()
    {
        const size_t before = Data()->_runners.size();
        auto menu = Menu3D::Inst();
        if (!menu || !menu->CanQuickBuy() || !_game.Tap("QuickBuyButton")) {
            const RunnerModelPtr runner = SittingRunner();
            if (!runner)
                return; // no coins and every runner out on the track: nothing to play, nothing stuck
            // A runner that slides to a new home lets presses through to the home below until it
            // sits, 0.3 s after its drop; a player presses it once it sits.
            ASSERT_TRUE(_game.RunUntil([&] { return InReach(runner); }, 5))
                << "a runner takes no press: " << Screen() << Under(runner);
            ASSERT_TRUE(_game.Drag("Home " + std::to_string(runner->slot), "Trash")) << Screen();
            // A free drop may fill the home again at once, so the count proves nothing.
            ASSERT_TRUE(_game.RunUntil([&] { return !Holds(runner); }, 5)) << "the bin takes no runner: " << Screen();
            return;
        }
        // The buy waits its turn behind the spawns sent in the trouble; a request may take three
        // attempts of half a minute each. A reward that a reply from the trouble brings may come up
        // over the tap first; a player closes it.
        const bool landed = _game.RunUntil(
            [&] {
                return Data()->_runners.size() > before || GenericDialog::IsShowing() ||
                       !ReachableButtons(_game, &ClosesSomething).empty();
            },
            300);
        ASSERT_TRUE(landed) << "a quick buy after the trouble brings nothing: " << Screen();
        if (GenericDialog::IsShowing()) // too few coins, say
            _game.Tap("DialogButton");
    }

    /// What a press on the runner's home reaches, for a finding's message.
    std::string Under(const RunnerModelPtr& runner) const
    {
        const auto point = _game.ScreenPointOf("Home " + std::to_string(runner->slot));
        const auto hit = point ? _game.ObjectAt(*point) : Ref<SceneObject>();
        return " | a press on home " + std::to_string(runner->slot) + " reaches " + (hit ? hit->Name() : "nothing");
    }

    /// Whether a press on the runner's home picks the runner up.
    bool InReach(const RunnerModelPtr& runner) const
    {
        const auto point = _game.ScreenPointOf("Home " + std::to_string(runner->slot));
        return point && runner->instance && _game.Reaches(*point, runner->instance->Owner());
    }

    void Restart()
    {
        _restart = true;
        _kill = Pick(4) == 0;
    }

    /// Right after a start, with nothing under way, the game holds what the server holds.
    void ExpectTheServersHoldings()
    {
        if (auto field = MainUICtrl::_inst())
            field->_pauseFreeDrop = true;
        WaitUntilQuiet();
        EXPECT_EQ(GameHoldings(), ServerHoldings(_folder)) << "after restart " << _index;
        if (auto field = MainUICtrl::_inst())
            field->_pauseFreeDrop = false;
    }

    /// Plays until no request has been under way for a few frames, or for at most a minute.
    void WaitUntilQuiet()
    {
        int quiet = 0;
        _game.RunUntil([&] { return (quiet = HttpWebRequestProcessor::UnderWay() == 0 ? quiet + 1 : 0) > 10; }, 60);
    }

    /// Plays until the homes and the bin hold still on screen: back from a battle the table slides
    /// in and swings past its place, and a drag aimed at where the bin was would drop elsewhere.
    void WaitUntilTheTableRests()
    {
        std::optional<Vec2> home, bin;
        int still = 0;
        _game.RunUntil(
            [&] {
                const auto nowHome = _game.ScreenPointOf("Home 0"), nowBin = _game.ScreenPointOf("Trash");
                const bool same = nowHome && nowBin && home && bin && glm::distance(*nowHome, *home) < 0.5f &&
                                  glm::distance(*nowBin, *bin) < 0.5f;
                still = same ? still + 1 : 0;
                home = nowHome, bin = nowBin;
                return still > 3;
            },
            10);
    }

    /// What shows, for a finding's message: the texts and the buttons that a press reaches.
    std::string Screen()
    {
        std::string out = ::testing::PrintToString(_game.Texts());
        for (const auto& [name, point] : ReachableButtons(_game))
            out += " <" + name + ">";
        // What holds the table, if anything.
        auto startUp = StartUpLoading::Inst();
        auto bin = _game.Find("Trash");
        out += " | bin shown " + std::to_string(bin && bin->ActiveInHierarchy());
        out += " | logged in " + std::to_string(Data()->IsLoginDone()) + ", start-up screen " +
               std::to_string(startUp && startUp->IsActive()) + ", overlay " + std::to_string(LoadingUI::RefCount()) +
               ", dialog " + std::to_string(GenericDialog::IsShowing()) + ", spawning " +
               std::to_string(Data()->IsSpawning()) + ", requests under way " +
               std::to_string(HttpWebRequestProcessor::UnderWay());
        return out;
    }

    std::shared_ptr<test::ServerFaults> _faults;
    test::GameDriver _game;
    std::mt19937_64 _random;
    std::filesystem::path _folder;
    int _index;
    Tally _tally;
    bool _inTrouble = false;
    bool _restart = false;
    bool _kill = false;
};

/// Runs `work` in a child process and says whether it ended well (status 0).
template <class Work>
bool InAChild(Work work, const std::string& what)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        work();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::printf("%s: %s %d\n", what.c_str(), WIFSIGNALED(status) ? "killed by signal" : "exit status",
                WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return false;
}

/// A seed's lives, one process each, on one data folder; true when none found anything.
bool PlaySeed(uint64_t seed, double minutes, const std::filesystem::path& folder, Tally& tally)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        KeyValueSettings settings(folder / "settings.json");
        settings.SetInt(StartUpLoading::FIRST_TIME_SHOW_KEY, 0);
        settings.Save();
    }
    double left = minutes * 60;
    for (int index = 0; left > 1; ++index) {
        const auto lifeTally = folder / "life.txt";
        std::filesystem::remove(lifeTally);
        const bool ok = InAChild(
            [&] {
                Life life(seed, index, folder);
                life.Play(left);
                Tally& t = life.tally();
                t.restarts = life.Restarts() ? 1 : 0;
                t.kills = life.Kills() ? 1 : 0;
                t.Write(lifeTally);
                if (life.Kills() && !::testing::Test::HasFailure()) {
                    std::fflush(stdout);
                    _exit(0); // as if the power went: nothing is shut down or saved
                }
            },
            "seed " + std::to_string(seed) + " life " + std::to_string(index));
        const Tally lived = Tally::Read(lifeTally);
        tally.Add(lived);
        if (!ok)
            return false;
        left -= std::max(lived.gameSeconds, 1.0);
    }
    return true;
}

std::pair<uint64_t, uint64_t> SeedRange(const char* text, std::pair<uint64_t, uint64_t> fallback)
{
    if (!text)
        return fallback;
    unsigned long long first = 0, last = 0;
    const int read = std::sscanf(text, "%llu-%llu", &first, &last);
    if (read < 1)
        return fallback;
    return {first, read == 2 ? last : first};
}

double EnvNumber(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    return text ? std::strtod(text, nullptr) : fallback;
}

TEST(Monkey, SeededRunsFindNoCrashNoDeadEndAndNoDriftFromTheServer)
{
    const bool longRun = std::getenv("ZB_MONKEY_SEEDS") != nullptr;
    const auto [first, last] = SeedRange(std::getenv("ZB_MONKEY_SEEDS"), {260, 263});
    const double minutes = EnvNumber("ZB_MONKEY_MINUTES", 5);
    const int jobs = std::max(1, int(EnvNumber("ZB_MONKEY_JOBS", 1)));
    const auto base = std::filesystem::temp_directory_path() / ("zorbenna-monkey-" + std::to_string(getpid()));
    std::filesystem::create_directories(base);
    // Links the monkey presses open nothing on this machine: no opener is found.
    const auto noPrograms = base / "no-programs";
    std::filesystem::create_directories(noPrograms);
    setenv("PATH", noPrograms.c_str(), 1);

    std::map<pid_t, uint64_t> running;
    std::set<uint64_t> failed;
    auto reap = [&] {
        int status = 0;
        const pid_t done = wait(&status);
        if (done <= 0)
            return;
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failed.insert(running[done]);
        running.erase(done);
    };
    for (uint64_t seed = first; seed <= last; ++seed) {
        while (int(running.size()) >= jobs)
            reap();
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const auto folder = base / ("seed-" + std::to_string(seed));
            if (longRun) { // each seed writes its own log
                const int log = open((base / ("seed-" + std::to_string(seed) + ".log")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(log, 1);
                dup2(log, 2);
            }
            Tally tally;
            const bool ok = PlaySeed(seed, minutes, folder, tally);
            tally.Write(base / ("seed-" + std::to_string(seed) + ".txt"));
            std::fflush(stdout);
            std::error_code ignored;
            if (ok)
                std::filesystem::remove_all(folder, ignored);
            _exit(ok ? 0 : 1);
        }
        running[child] = seed;
    }
    while (!running.empty())
        reap();

    Tally all;
    for (uint64_t seed = first; seed <= last; ++seed) {
        const Tally tally = Tally::Read(base / ("seed-" + std::to_string(seed) + ".txt"));
        all.Add(tally);
        std::printf("seed %llu: %s%s\n", static_cast<unsigned long long>(seed), failed.count(seed) ? "FOUND, " : "",
                    tally.Line().c_str());
        const std::string log = (base / ("seed-" + std::to_string(seed) + ".log")).string();
        EXPECT_FALSE(failed.count(seed)) << "seed " << seed << " found something" << (longRun ? ", see " + log : "");
    }
    std::printf("%llu seeds, %zu found something: %s\n", static_cast<unsigned long long>(last - first + 1),
                failed.size(), all.Line().c_str());
    if (!longRun || failed.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
}

} // namespace
} // namespace zb
