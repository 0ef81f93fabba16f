// A seeded model test of the update manager and the routines on it. Random callbacks, objects and
// routines register, unregister, re-register at another priority, throw, end, stop themselves and
// each other, start routines, wait for each other and register from inside starts and destructors.
// After every pass the model's rules are checked: every entry that was registered before the pass
// and is still there ran exactly once, in priority order; none ran twice, after its removal or
// before its start; every failure reached its own handler; every routine that ended cleaned up
// once, with its own failure or none.
//
// ZB_MODEL_SEEDS and ZB_MODEL_PASSES run more than the short fixed set.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/update/OrderedPriorityList.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

/// What a model callback throws: the id of the one that failed.
struct Failure {
    int id;
};

// Needs a non-null pointer, since rethrowing a null one is undefined. Anything that is not a
// Failure gives -1, which matches no entry or routine because ids count up from 0.
int FailureId(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const Failure& f) {
        return f.id;
    } catch (...) {
        return -1;
    }
}

class Model;

/// An object with a start, an update and a handler; the list holds its only share.
struct ModelObject : IStartable, IUpdatable, ICatcher, std::enable_shared_from_this<ModelObject> {
    ModelObject(Model* model, int id) : model(model), id(id) {}
    ~ModelObject() override;
    void CustomStart() override;
    float CustomUpdate() override;
    float Catch(const std::exception_ptr& e) override;
    // Not owned. The destructor calls back into the model, so the model has to outlive the object;
    // Run resets the manager while the model still exists.
    Model* model;
    // Changes when the object is registered again, so that later calls count for the new entry and
    // not for the dead one.
    int id;
};

Routine ModelRoutine(Model* model, int id);

class Model {
public:
    explicit Model(uint32_t seed) : _rng(seed) {}

    // What the model expects of one registration. Entries are never erased: a dead one stays so
    // that a late run under its id is noticed.
    struct Entry {
        // alive is cleared when the model takes the entry out. before means the entry was due in
        // the current pass and must run exactly once in it.
        bool alive = true, before = false, isObject = false, started = false;
        int runs = 0;
        UpdateFunction fn;
        ModelObject* object = nullptr;
    };
    // The same for one routine. Inside Model this name hides the coroutine type that ModelRoutine
    // returns.
    struct Routine {
        // over is set before the stop, return or throw that ends the routine, because the clean-up
        // checks it. dropped marks routines ended by StopAllCoroutines, which must have no
        // clean-up at all.
        bool over = false, before = false, dropped = false, failed = false;
        int cleanups = 0, runs = 0;
        // Still null during the first step, as that runs before StartCoroutine has returned.
        CoroutineHandle handle;
        CoroutineHandle awaiting;
        // True if the awaited routine was still running when the pass began; EndPass then demands
        // no step.
        bool waitingAtStart = false;
    };

    std::vector<std::string> faults;
    long steps = 0;

    void Run(int passes)
    {
        for (int i = 0; i < 12; ++i)
            Roll(2) ? AddStatic() : AddObject();
        for (int i = 0; i < 6; ++i)
            StartRoutine();
        // Ends after the first pass with a fault: from there the model and the manager may
        // disagree, and further faults could be mere consequences.
        for (_pass = 0; _pass < passes && faults.empty(); ++_pass) {
            BeginPass();
            UpdateMgr::RunUpdatePass();
            EndPass();
            if (Roll(400) == 0)
                DropAllRoutines();
        }
        _pass = -1; // what the clean-up below destroys registers nothing more
        for (auto& [id, r] : _routines)
            if (!r.over) {
                // Set first, because Cleaned reports a clean-up of a routine that is not yet over.
                r.over = true;
                CoroutineMgr::StopCoroutine(r.handle);
            }
        // Registered callbacks hold this model's address, so the reset has to happen before the
        // model goes away.
        UpdateMgr::Reset();
    }

    // Called by the entries.
    float StaticUpdate(int id) { return Update(id); }
    // One run of a static entry or an object: the rules are checked first, then one random action
    // follows. Seven of the sixteen rolls do nothing. Returning 0 keeps a live entry due in the
    // next pass.
    float Update(int id)
    {
        ++steps;
        // The actions below may insert into the map while this reference is in use; map nodes do
        // not move, so it stays good.
        Entry& e = _entries[id];
        if (!e.alive)
            Fault("entry " + std::to_string(id) + " ran after its removal");
        // Holds for an object that was registered again too: its new entry has started false, so a
        // second start is expected before the next update.
        if (e.isObject && !e.started)
            Fault("object " + std::to_string(id) + " updated before its start");
        if (++e.runs > 1)
            Fault("entry " + std::to_string(id) + " ran twice in a pass");
        CheckOrder();
        switch (Roll(16)) {
        case 0:
            AddStatic();
            break;
        case 1:
            AddObject();
            break;
        case 2:
            RemoveOther(id);
            break;
        case 3: // goes, or comes back at another priority under a new id
            // The old entry stays dead although 0 is returned below, so a further run under the
            // old id is a fault.
            Remove(id);
            if (Roll(2))
                e.isObject ? ReRegister(e.object) : AddStatic();
            return 0;
        case 4:
            e.alive = false;
            return UpdateMgr::NeverRunAgain;
        case 5:
            // The entry stays alive here; Handle gets the failure and decides whether it goes.
            throw Failure{id};
        case 6:
            StartRoutine();
            break;
        case 7:
            StopRoutine();
            break;
        case 8:
            AddAfterCurrent();
            break;
        default:
            break;
        }
        return 0;
    }
    // The answer to a failure, drawn evenly: 0 keeps the entry, so it is due again next pass, and
    // NeverRunAgain ends it.
    float Handle(int id, const std::exception_ptr& e)
    {
        if (FailureId(e) != id)
            Fault("entry " + std::to_string(id) + " got the failure of " + std::to_string(FailureId(e)));
        if (Roll(2))
            return 0;
        _entries[id].alive = false;
        return UpdateMgr::NeverRunAgain;
    }
    void Start(int id)
    {
        Entry& e = _entries[id];
        if (!e.alive)
            Fault("object " + std::to_string(id) + " started after its removal");
        if (e.started)
            Fault("object " + std::to_string(id) + " started twice");
        e.started = true;
        if (Roll(6) == 0)
            AddObject(); // a start that registers another object
    }
    void Destroyed()
    {
        // The pass number is -1 before the first pass and during the final clean-up, so
        // destructors register only while passes are being run.
        if (_pass >= 0 && Roll(3) == 0)
            AddStatic(); // a destructor that registers
    }

    // Called by the routines; gives what the step does next.
    enum Next { Yield, End, Throw, Wait };
    // One step of a routine. It checks the rules, takes a random action and tells ModelRoutine how
    // to go on. When it returns End or Throw, the model already counts the routine as over.
    Next RoutineStep(int id)
    {
        ++steps;
        Routine& r = _routines[id];
        if (r.over)
            Fault("routine " + std::to_string(id) + " stepped after its end");
        // The first step runs inside StartCoroutine, at whatever point the start was asked for. It
        // is therefore not counted or checked for order, and it cannot stop itself, end or throw.
        const bool firstStep = _starting == id;
        if (!firstStep) {
            if (++r.runs > 1)
                Fault("routine " + std::to_string(id) + " stepped twice in a pass");
            CheckOrder();
        }
        switch (Roll(14)) {
        case 0:
            StartRoutine();
            break;
        case 1:
            StopRoutine();
            break;
        case 2:
            if (!firstStep) {
                // Has to precede the stop, whose clean-up calls Cleaned before returning. The step
                // then still ends in a yield, and any resumption after it is caught by the check
                // at the top.
                r.over = true;
                CoroutineMgr::StopCoroutine(r.handle); // itself: its clean-up runs now
                CheckCleanedOnce(id);
            }
            break;
        case 3:
            AddStatic();
            break;
        case 4:
            // No entry has the id -1, so any live entry may be removed.
            RemoveOther(-1);
            break;
        case 5:
            if (!firstStep) {
                r.over = true;
                return End;
            }
            break;
        case 6:
            if (!firstStep) { // the first step's failure is logged and stops it with no exception
                r.over = true;
                // Tells Cleaned to expect this routine's own Failure instead of a null exception.
                r.failed = true;
                return Throw;
            }
            break;
        case 7:
            // Leaves out the routine itself, which would wait for its own end. Two routines may
            // still wait for each other; both then count as waiting and no step is demanded of
            // them.
            if (auto other = AnyRoutine(id); !other.IsNull()) {
                r.awaiting = other;
                return Wait;
            }
            break;
        default:
            break;
        }
        return Yield;
    }
    CoroutineHandle Awaited(int id) { return _routines[id].awaiting; }
    // Runs as the routine's clean-up. A routine that threw must get a Failure with its own id; one
    // that ended or was stopped must get null.
    void Cleaned(int id, const std::exception_ptr& e)
    {
        Routine& r = _routines[id];
        ++r.cleanups;
        if (!r.over)
            Fault("routine " + std::to_string(id) + " cleaned up while running");
        if (r.failed ? FailureId(e) != id : e != nullptr)
            Fault("routine " + std::to_string(id) + " cleaned up with the wrong exception");
    }

private:
    // Gives 0 to n - 1, so n must be at least 1; callers that pick from a list check that it is
    // not empty. All random choices come through here, which lets a seed repeat a run with the
    // same standard library.
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    float RandomPriority()
    {
        // Repeated values make ties common and weight the draw: 0 comes up 3 times in 11.
        static constexpr float priorities[] = {-3, -1, -1, -0.5f, 0, 0, 0, 1, 1, 2, 7};
        return priorities[Roll(int(std::size(priorities)))];
    }
    void Fault(std::string what)
    {
        // Only the first five faults are kept.
        if (faults.size() < 5)
            faults.push_back("pass " + std::to_string(_pass) + ": " + what);
    }
    // Each run must have a priority no earlier than the one before it; ties pass. After a run at
    // 1, one at -1 is a fault, so an entry newly registered at -1 must wait for the next pass.
    void CheckOrder()
    {
        const float p = UpdateMgr::CurrentUpdatePriority();
        if (_anyRan && priority::Compare(p, _lastPriority) < 0)
            Fault("out of order");
        _anyRan = true;
        _lastPriority = p;
    }
    int LiveEntries() const
    {
        int n = 0;
        for (const auto& [id, e] : _entries)
            n += e.alive;
        return n;
    }
    void AddStatic()
    {
        // Keeps the population bounded: with 61 live entries nothing is added here.
        if (LiveEntries() > 60)
            return;
        const int id = _nextId++;
        // The entry exists before the registration, so a callback finds its record. before stays
        // false, so the pass under way may run it or leave it out.
        Entry& e = _entries[id];
        e.fn = UpdateFunction([this, id] { return StaticUpdate(id); });
        UpdateMgr::RegisterStaticUpdate(e.fn, RandomPriority(), 0,
                                        [this, id](const std::exception_ptr& ex) { return Handle(id, ex); });
    }
    // Called only from Update, where there is a current update to follow. EndPass demands one run
    // in this same pass unless the entry is removed first.
    void AddAfterCurrent()
    {
        const int id = _nextId++;
        Entry& e = _entries[id];
        e.fn = UpdateFunction([this, id] { return StaticUpdate(id); });
        e.before = true; // it runs next, in this pass
        UpdateMgr::RegisterStaticAfterCurrentUpdate(
            e.fn, 0, [this, id](const std::exception_ptr& ex) { return Handle(id, ex); });
    }
    void AddObject()
    {
        if (LiveEntries() > 60)
            return;
        const int id = _nextId++;
        auto object = std::make_shared<ModelObject>(this, id);
        Entry& e = _entries[id];
        e.isObject = true;
        e.object = object.get();
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(object), RandomPriority());
    }
    void ReRegister(ModelObject* object)
    {
        // The entry has just been unregistered, so this share keeps the object alive until it is
        // registered again. It needs another share to exist still, or shared_from_this throws.
        std::shared_ptr<ModelObject> keep = object->shared_from_this();
        const int id = _nextId++;
        Entry& e = _entries[id];
        e.isObject = true;
        e.object = object;
        // Changed before the registration so that the new start and updates are reported under the
        // new id.
        object->id = id;
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(keep), RandomPriority());
    }
    void Remove(int id)
    {
        Entry& e = _entries[id];
        // Cleared before the call, since unregistering may destroy the object, and its destructor
        // can come back into the model and register a static entry.
        e.alive = false;
        if (e.isObject)
            UpdateMgr::Unregister(e.object);
        else
            UpdateMgr::UnregisterStatic(e.fn);
    }
    void RemoveOther(int self)
    {
        // Collected first and removed afterwards, because a removal can add entries through a
        // destructor.
        std::vector<int> live;
        for (const auto& [id, e] : _entries)
            if (e.alive && id != self)
                live.push_back(id);
        if (!live.empty())
            Remove(live[size_t(Roll(int(live.size())))]);
    }
    void StartRoutine()
    {
        int running = 0;
        for (const auto& [id, r] : _routines)
            running += !r.over;
        if (running > 30)
            return;
        const int id = _nextId++;
        Routine& r = _routines[id];
        // Starts nest: the first step of one routine may start another. The outer id is put back
        // so that the rest of the outer step still counts as a first step.
        const int outer = std::exchange(_starting, id);
        r.handle = CoroutineMgr::StartCoroutine(ModelRoutine(this, id), RandomPriority());
        _starting = outer;
    }
    CoroutineHandle AnyRoutine(int except)
    {
        std::vector<int> running;
        // A routine in its first step has no handle yet and cannot be waited for. With no
        // candidate the result is a null handle and the caller does not wait.
        for (const auto& [id, r] : _routines)
            if (!r.over && id != except && !r.handle.IsNull())
                running.push_back(id);
        return running.empty() ? CoroutineHandle() : _routines[running[size_t(Roll(int(running.size())))]].handle;
    }
    // May draw the very routine that is calling, which is then stopped from inside its own step.
    void StopRoutine()
    {
        std::vector<int> running;
        for (const auto& [id, r] : _routines)
            if (!r.over && !r.handle.IsNull())
                running.push_back(id);
        if (running.empty())
            return;
        const int id = running[size_t(Roll(int(running.size())))];
        _routines[id].over = true;
        CoroutineMgr::StopCoroutine(_routines[id].handle);
        CheckCleanedOnce(id);
    }
    void CheckCleanedOnce(int id)
    {
        if (_routines[id].cleanups != 1)
            Fault("routine " + std::to_string(id) + " cleaned up " + std::to_string(_routines[id].cleanups) + " times");
    }
    void DropAllRoutines()
    {
        // The routines are marked over only after this call, so a clean-up run by it would be
        // reported as one of a running routine.
        UpdateMgr::StopAllCoroutines();
        for (auto& [id, r] : _routines)
            if (!r.over) {
                r.over = true;
                r.dropped = true;
            }
    }
    void BeginPass()
    {
        _anyRan = false;
        for (auto& [id, e] : _entries) {
            e.runs = 0;
            e.before = e.alive;
        }
        for (auto& [id, r] : _routines) {
            r.runs = 0;
            r.before = !r.over;
            // Taken at the start of the pass: if the awaited routine ends during it, the waiter
            // may step once or not at all.
            r.waitingAtStart = !r.awaiting.IsNull() && !r.awaiting.IsOver();
        }
    }
    void EndPass()
    {
        // Entries added or removed during the pass are not held to one run.
        for (auto& [id, e] : _entries)
            if (e.alive && e.before && e.runs != 1)
                Fault("entry " + std::to_string(id) + " ran " + std::to_string(e.runs) + " times");
        for (auto& [id, r] : _routines) {
            if (!r.over && r.before && !r.waitingAtStart && r.runs != 1)
                Fault("routine " + std::to_string(id) + " stepped " + std::to_string(r.runs) + " times");
            // Looks at every routine that has ever ended, so a second clean-up in a later pass is
            // caught as well.
            if (r.over && !r.dropped && r.cleanups != 1)
                Fault("routine " + std::to_string(id) + " ended with " + std::to_string(r.cleanups) + " clean-ups");
            if (r.dropped && r.cleanups != 0)
                Fault("dropped routine " + std::to_string(id) + " cleaned up");
        }
    }

    std::mt19937 _rng;
    std::map<int, Entry> _entries;
    std::map<int, Routine> _routines;
    // Shared by entries and routines, so the id in a Failure names just one of them.
    int _nextId = 0;
    int _pass = -1;
    // Id of the routine whose first step is running, or -1.
    int _starting = -1;
    bool _anyRan = false;
    float _lastPriority = 0;
};

ModelObject::~ModelObject()
{
    model->Destroyed();
}
void ModelObject::CustomStart()
{
    model->Start(id);
}
float ModelObject::CustomUpdate()
{
    return model->Update(id);
}
float ModelObject::Catch(const std::exception_ptr& e)
{
    return model->Handle(id, e);
}

Routine ModelRoutine(Model* model, int id)
{
    // Registered before the first step, so that however the routine ends the model hears of it.
    CoroutineMgr::RegisterCleanup(
        CleanupWithException([model, id](const std::exception_ptr& e) { model->Cleaned(id, e); }));
    for (;;) {
        switch (model->RoutineStep(id)) {
        case Model::End:
            co_return;
        case Model::Throw:
            throw Failure{id};
        case Model::Wait:
            // Yielding a handle suspends until that routine is over, while yielding null waits for
            // the next pass.
            co_yield model->Awaited(id);
            break;
        case Model::Yield:
            co_yield nullptr;
            break;
        }
    }
}

int FromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    // Text that is not a number gives 0, not the fallback.
    return text ? std::atoi(text) : fallback;
}

using UpdateModelTest = test::FrameworkTest;

TEST_F(UpdateModelTest, PassesKeepTheirRulesUnderRandomChanges)
{
    const int seeds = FromEnvironment("ZB_MODEL_SEEDS", 4);
    const int passes = FromEnvironment("ZB_MODEL_PASSES", 250);
    long steps = 0;
    // Each seed gets a fresh model, and Run resets the manager between them. The loop ends at the
    // first seed with faults, whose number in the message is what is needed to repeat it.
    for (int seed = 1; seed <= seeds; ++seed) {
        Model model{uint32_t(seed)};
        model.Run(passes);
        steps += model.steps;
        for (const std::string& fault : model.faults)
            ADD_FAILURE() << "seed " << seed << ", " << fault;
        if (!model.faults.empty())
            break;
    }
    std::printf("%d seeds, %d passes each, %ld steps\n", seeds, passes, steps);
}

} // namespace
} // namespace zb
