/*
 * Keeps stored objects in a memory cache between the callers and the encrypted files. A save waits
 * in a queue until RunDeferredWork clones it into the cache as a dirty node; flush requests then
 * write dirty nodes, and the handlers hear the results. Reads go through CacheKey, which loads a
 * key's file on first need. All functions share two statics: settings, which outlive
 * StaticCleanup, and the run's state, which it replaces. Queues are moved out or counted before
 * they are worked on, so callbacks can queue more work for the next step.
 */
#include "datastore/GamePrefs.h"

#include <map>

#include "datastore/StoreJsonReader.h"
#include "datastore/StoreJsonWriter.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/Registration.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kChannel = "store";

// Held apart from State so that StaticCleanup can reset the run and still keep the folder, keys
// and callbacks.
struct Settings {
    std::string builtInKey = GamePrefs::kDefaultKey;
    std::function<std::string()> account;
    std::function<void()> starter;
    StoreFiles files;
};

struct State {
    bool registryBuilt = false;
    std::map<std::string, GamePrefs::KeyInfo> keyToInfo;
    std::map<const TypeInfo*, std::shared_ptr<Reflected>> defaults;
    std::map<const TypeInfo*, std::string> typeToKey;
    // Nodes are shared pointers because a flush holds on to its nodes while Set may put a new one
    // under the same key.
    OrderedMap<std::string, std::shared_ptr<GamePrefs::Node>> cache;
    bool initialized = false;
    // True while FlushInternal writes; a flush started from within a write returns at once.
    bool flushing = false;
    // True while queued saves are being applied; Save then writes to the cache directly and
    // LoadKeyed does not start a second round.
    bool processingSaves = false;
    bool flushAll = false;
    std::vector<std::string> deferredFlushes;
    OrderedMap<std::string, std::shared_ptr<IStorable>> deferredSaves;
    std::map<std::string, std::vector<GamePrefs::FlushHandler>> handlers;
    std::map<std::string, std::pair<bool, std::string>> results; ///< of the flushes of this step
    std::vector<std::function<void()>> afterStep;
};

Settings& Config()
{
    static Settings settings;
    return settings;
}

State& S()
{
    static State state;
    return state;
}

// Tells which values Set may store without cloning. Decimal is a number but is refused, and so is
// null.
bool IsPlainValue(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Bool:
    case ValueKind::Char:
    case ValueKind::String:
    case ValueKind::Enum:
        return true;
    default:
        return v.IsNumber() && v.Kind() != ValueKind::Decimal;
    }
}

/// Reports the flushes of this step to their handlers, after the writes.
void ReportFlushes()
{
    auto& s = S();
    // Both maps are taken out first, so a handler that calls Flush registers in the fresh map and
    // not in the one being walked.
    auto handlers = std::move(s.handlers);
    auto results = std::move(s.results);
    s.handlers.clear();
    s.results.clear();
    for (auto& [key, list] : handlers) {
        auto it = results.find(key);
        // A key without a result may have been queued while this step was writing; its handlers go
        // back to wait for the write.
        if (it == results.end() &&
            (std::find(s.deferredFlushes.begin(), s.deferredFlushes.end(), key) != s.deferredFlushes.end())) {
            s.handlers[key] = std::move(list); // still queued: reported next time
            continue;
        }
        // No result and no queued flush means there was nothing to write, for example a key with
        // no cache node, and this counts as success.
        bool ok = it == results.end() || it->second.first;
        std::string error = it == results.end() ? std::string() : it->second.second;
        for (auto& handler : list) {
            try {
                handler(ok, error);
            } catch (...) {
                Log::CurrentException(kChannel, "flush handler");
            }
        }
    }
}

} // namespace

void GamePrefs::SetFolder(std::string folder)
{
    Config().files.SetFolder(std::move(folder));
}

void GamePrefs::SetBuiltInKey(std::string key)
{
    Config().builtInKey = std::move(key);
    // Makes the next Initialize hand the changed key to the file layer.
    S().initialized = false;
}

void GamePrefs::SetAccountProvider(std::function<std::string()> provider)
{
    Config().account = std::move(provider);
    S().initialized = false;
}

void GamePrefs::SetFailureListener(StoreFiles::FailureListener listener)
{
    Config().files.SetFailureListener(std::move(listener));
}

void GamePrefs::SetDeferralStarter(std::function<void()> ensureRunning)
{
    Config().starter = std::move(ensureRunning);
}

StoreFiles& GamePrefs::Files()
{
    return Config().files;
}

void GamePrefs::StaticCleanup()
{
    S() = State();
}

// Settles the scrambling key before the first file access. The account name wins unless it is
// empty or "none": account "shop1" gives SetKeys("shop1", built-in key), while "none" passes the
// built-in key twice.
void GamePrefs::Initialize()
{
    auto& s = S();
    if (s.initialized)
        return;
    auto& c = Config();
    std::string key = c.builtInKey;
    if (c.account) {
        std::string account = c.account(); // an error leaves the key unsettled for the next try
        if (!account.empty() && account != "none")
            key = account;
    }
    c.files.SetKeys(key, c.builtInKey);
    s.initialized = true;
}

const GamePrefs::VersionConsts& GamePrefs::VersionConsts::Inst()
{
    static const VersionConsts inst{Version::Legacy(), Version::Unspecified(), Version::FutureOrError(),
                                    StoreJson::CurrentVersion()};
    return inst;
}

// Builds both lookup maps from the default instances of the root classes. A class whose instance
// cannot be made or whose key is blank is left out. A class that loses its key to an earlier one
// gets no entry in typeToKey either, so saving it by type finds no key.
void GamePrefs::InitKeyToInfoCache()
{
    auto& s = S();
    if (s.registryBuilt)
        return;
    // Set before the loop, so a constructor that comes back here returns instead of starting the
    // scan again.
    s.registryBuilt = true;
    for (const TypeInfo* type : ReflectionUtil::FindTypesImplementing(TypeRegistration::Interface<IStorableRoot>())) {
        auto instance = GetDefaultInstance(type);
        auto* root = dynamic_cast<IStorableRoot*>(instance.get());
        if (!root)
            continue;
        std::string key = root->GetInfo();
        if (key.find_first_not_of(" \t\r\n") == std::string::npos || s.keyToInfo.count(key))
            continue; // the first class wins a key
        s.keyToInfo[key] = KeyInfo{type};
        s.typeToKey[type] = key;
    }
}

std::shared_ptr<Reflected> GamePrefs::GetDefaultInstance(const TypeInfo* type)
{
    auto& defaults = S().defaults;
    if (auto it = defaults.find(type); it != defaults.end())
        return it->second;
    std::shared_ptr<Reflected> made;
    if (type && type->construct) {
        try {
            made = type->construct();
        } catch (...) {
            Log::CurrentException(kChannel, "making a default instance");
        }
    }
    // A failure is remembered as null too, so a constructor that throws is run and logged once,
    // not at every lookup.
    return defaults[type] = made;
}

std::optional<std::string> GamePrefs::GetKeyFromType(const TypeInfo* type)
{
    InitKeyToInfoCache();
    auto it = S().typeToKey.find(type);
    return it == S().typeToKey.end() ? std::nullopt : std::optional(it->second);
}

const TypeInfo* GamePrefs::GetTypeFromKey(const std::string& key)
{
    InitKeyToInfoCache();
    auto it = S().keyToInfo.find(key);
    return it == S().keyToInfo.end() ? nullptr : it->second.type;
}

void GamePrefs::CacheKey(const std::string& key)
{
    Initialize();
    auto& s = S();
    if (s.cache.Contains(key))
        return;
    std::optional<Version> version;
    Value obj = Config().files.LoadKey(key, GetTypeFromKey(key), version);
    // Nothing is cached for a null result, so the next access asks the files again.
    if (obj.IsNull())
        return;
    auto node = std::make_shared<Node>();
    node->data = obj;
    node->isDirty = version.value_or(Version::Legacy()) < StoreJson::CurrentVersion();
    s.cache.Set(key, node);
}

const GamePrefs::Node* GamePrefs::PeekNode(const std::string& key)
{
    auto* node = S().cache.Find(key);
    return node ? node->get() : nullptr;
}

// Hands out the cached value without cloning it; the default is returned as given and is not put
// into the cache.
Value GamePrefs::Get(const std::string& key, Value defaultValue)
{
    CacheKey(key);
    auto* node = S().cache.Find(key);
    return node ? (*node)->data : defaultValue;
}

bool GamePrefs::HasKey(const std::string& key)
{
    CacheKey(key);
    return S().cache.Contains(key);
}

void GamePrefs::DeleteKey(const std::string& key)
{
    CacheKey(key);
    S().cache.Erase(key);
}

void GamePrefs::DeleteAll()
{
    // Files are deleted by registered key, so the registry has to exist first.
    InitKeyToInfoCache();
    auto& s = S();
    s.cache.Clear();
    for (auto& [key, info] : s.keyToInfo)
        Config().files.DeleteFiles(key);
}

void GamePrefs::Set(const std::string& key, const Value& value)
{
    CacheKey(key);
    // A new node replaces the old one instead of changing it. If a flush is still writing the old
    // node, clearing that node's dirty flag leaves the new data dirty.
    auto node = std::make_shared<Node>();
    node->isDirty = true;
    if (const ValueList* list = value.List()) {
        ValueList copy;
        copy.reserve(list->size());
        for (auto& element : *list) {
            // Elements that are not storable, nulls included, are put in as they are.
            auto* storable = dynamic_cast<IStorable*>(element.Object().get());
            copy.push_back(storable ? Value(std::shared_ptr<Reflected>(storable->Clone())) : element);
        }
        node->data = Value(std::move(copy));
    } else if (auto* storable = dynamic_cast<IStorable*>(value.Object().get())) {
        node->data = Value(std::shared_ptr<Reflected>(storable->Clone()));
    } else if (IsPlainValue(value)) {
        node->data = value;
    } else {
        // The entry already in the cache stays when the value is refused.
        Log::Error(kChannel, "not supported");
        return;
    }
    S().cache.Set(key, node);
}

Value GamePrefs::LoadKeyed(const std::string& key)
{
    auto& s = S();
    // Applies queued saves first, so a Load right after a Save in the same frame sees the saved
    // data and not the older file.
    if (s.deferredSaves.Contains(key) && !s.processingSaves)
        ProcessDeferredSaves();
    return Get(key);
}

void GamePrefs::Save(const std::shared_ptr<IStorable>& savedData, bool forceImmediateFlush, FlushHandler done)
{
    if (!savedData)
        return;
    auto key = GetKeyFromType(&savedData->GetTypeInfo());
    if (!key) {
        if (done)
            done(false, "no store key for " + savedData->GetTypeInfo().FullName());
        return;
    }
    Save(*key, savedData, forceImmediateFlush, std::move(done));
}

void GamePrefs::Save(const std::string& key, const std::shared_ptr<IStorable>& savedData, bool forceImmediateFlush,
                     FlushHandler done)
{
    if (!savedData)
        return;
    auto& s = S();
    // The queue was already moved out for this round, so a save made now goes straight into the
    // cache.
    if (s.processingSaves) {
        Set(key, Value(std::shared_ptr<Reflected>(savedData)));
    } else {
        // The live object is queued, not a copy: changes made to it before the step are saved as
        // well.
        s.deferredSaves.Set(key, savedData);
        ForceEnsureDeferredSaveProcessorIsRunning();
    }
    // A handler needs a write to report on, so passing one asks for a flush even without the force
    // flag.
    if (forceImmediateFlush || done)
        Flush(key, std::move(done));
}

void GamePrefs::DropPendingSave(const std::string& key)
{
    if (!S().processingSaves)
        S().deferredSaves.Erase(key);
}

void GamePrefs::Flush(const std::string& key, FlushHandler done)
{
    auto& s = S();
    // Registered before the early return, so a second request for a queued key still gets its
    // answer from the one write.
    if (done)
        s.handlers[key].push_back(std::move(done));
    if (s.flushAll || std::find(s.deferredFlushes.begin(), s.deferredFlushes.end(), key) != s.deferredFlushes.end())
        return;
    s.deferredFlushes.push_back(key);
    EnsureDeferredFlushProcessorIsRunning();
}

void GamePrefs::FlushAll()
{
    auto& s = S();
    if (s.flushAll)
        return;
    s.flushAll = true;
    EnsureDeferredFlushProcessorIsRunning();
}

// Counts requests, not dirty nodes: after a failed write the node is still dirty, but nothing is
// pending until somebody asks for a flush again.
bool GamePrefs::HasPendingWork()
{
    auto& s = S();
    return !s.deferredSaves.empty() || !s.deferredFlushes.empty() || s.flushAll || !s.afterStep.empty();
}

void GamePrefs::AfterNextStep(std::function<void()> action)
{
    S().afterStep.push_back(std::move(action));
    EnsureDeferredFlushProcessorIsRunning();
}

void GamePrefs::EnsureDeferredFlushProcessorIsRunning()
{
    if (auto& starter = Config().starter)
        starter();
}

void GamePrefs::ForceEnsureDeferredSaveProcessorIsRunning()
{
    EnsureDeferredFlushProcessorIsRunning();
}

// Saves go first because a flush writes what is in the cache; the other way round, Save with a
// forced flush would write the previous data.
void GamePrefs::RunDeferredWork()
{
    if (!S().deferredSaves.empty())
        ProcessDeferredSaves();
    ProcessDeferredFlushes();
    // Taken out before running, so an action that calls AfterNextStep waits for the following step
    // and cannot keep this loop going.
    auto actions = std::move(S().afterStep);
    S().afterStep.clear();
    for (auto& action : actions) {
        try {
            action();
        } catch (...) {
            Log::CurrentException(kChannel, "after a step");
        }
    }
}

void GamePrefs::ProcessDeferredSaves()
{
    auto& s = S();
    s.processingSaves = true;
    // Moving the queue out lets Set run code that touches the store without disturbing this loop.
    auto pending = std::move(s.deferredSaves);
    s.deferredSaves.Clear();
    for (auto& [key, obj] : pending) {
        try {
            Set(key, Value(std::shared_ptr<Reflected>(obj)));
        } catch (...) {
            Log::CurrentException(kChannel, "applying a pending save");
        }
    }
    s.processingSaves = false;
}

void GamePrefs::ProcessDeferredFlushes()
{
    auto& s = S();
    if (s.flushAll) {
        // Cleared before the writes, so a FlushAll asked for during them is kept for the next
        // step.
        s.flushAll = false;
        s.deferredFlushes.clear();
        FlushInternal(nullptr);
    } else {
        // Only the requests present now are served. With A and B queued, B is written before A; if
        // C arrives meanwhile, the first two entries are erased and C stays.
        size_t n = s.deferredFlushes.size();
        for (size_t i = n; i-- > 0;) {
            // A copy, because a flush request made during the write can grow the vector and move
            // its strings.
            std::string key = s.deferredFlushes[i];
            FlushInternal(&key);
        }
        s.deferredFlushes.erase(s.deferredFlushes.begin(), s.deferredFlushes.begin() + std::ptrdiff_t(n));
    }
    ReportFlushes();
}

// Writes one key's node, or every dirty node when the key is null.
void GamePrefs::FlushInternal(const std::string* key)
{
    auto& s = S();
    Initialize();
    if (s.flushing)
        return;
    s.flushing = true;
    // The nodes are collected first, so the cache may change during the writes without breaking
    // the iteration.
    std::vector<std::pair<std::string, std::shared_ptr<Node>>> work;
    if (!key) {
        for (auto& [k, node] : s.cache)
            if (node->isDirty)
                work.emplace_back(k, node);
    } else if (auto* node = s.cache.Find(*key)) {
        work.emplace_back(*key, *node);
    }
    for (auto& [k, node] : work) { // one node's failure does not skip the others
        std::string error;
        bool ok = false;
        try {
            ok = FlushNode(k, node, error);
        } catch (const std::exception& e) {
            error = e.what();
            Log::CurrentException(kChannel, "flushing " + k);
        }
        s.results[k] = {ok, error};
    }
    s.flushing = false;
}

// Returns true when the node is written or needs no write; a clean node counts as success. On
// false, `error` comes from the file layer.
bool GamePrefs::FlushNode(const std::string& key, const std::shared_ptr<Node>& node, std::string& error)
{
    if (!node || !node->isDirty || node->isWriting)
        return true;
    node->isWriting = true;
    // The destructor clears the flag on every way out, exceptions included; left set, it would
    // make later flushes skip this node.
    struct Done {
        Node& n;
        ~Done() { n.isWriting = false; }
    } done{*node};
    std::string text = StoreJson::GetSaveString(GetTypeFromKey(key), node->data);
    auto bytes = Config().files.EncryptString(text);
    if (!bytes) { // nothing to write
        node->isDirty = false;
        return true;
    }
    if (!Config().files.WriteBytes(StoreFiles::GAME_NAME + key, *bytes, error))
        return false; // stays dirty for the next flush
    node->isDirty = false;
    return true;
}

} // namespace zb
