#pragma once
/// The object store: whole objects under text keys, held in a memory cache and written as
/// scrambled JSON files (StoreFiles). Saves and flushes are deferred to one per-frame step, so no
/// caller waits for a write: Save queues the live object and the step copies it into the cache
/// (saves before flushes), then writes the dirty nodes that were asked for. A node stays dirty
/// until its write has succeeded, so a failed write is tried again by the next flush.
///
/// Keys: every concrete class implementing IStorableRoot, in type-lookup order, under the key its
/// default instance gives; the first class wins a key. Main thread only.
///
///     std::shared_ptr<MyNamespace> ns;
///     GamePrefs::Load(ns);                 // the stored object, or a new one
///     GamePrefs::Save(ns, true);           // written at the next step
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/StoreFiles.h"
#include "framework/reflection/ValueTraits.h"

namespace zb {

class GamePrefs {
public:
    /// (success, error message) of a flush, reported after the write.
    using FlushHandler = std::function<void(bool, const std::string&)>;

    /// A file key and its bytes, as a write of one file takes them.
    struct FileArgs {
        FileArgs(std::string key, std::vector<uint8_t> data) : key(std::move(key)), data(std::move(data)) {}
        std::string key;
        std::vector<uint8_t> data;
    };

    struct Node {
        bool isDirty = false;
        bool isWriting = false;
        Value data;
    };

    /// Where the files live (the data folder; "." until set).
    static void SetFolder(std::string folder);
    /// The built-in scrambling key (a setting; kDefaultKey unless configured).
    static constexpr const char* kDefaultKey = "Zb7qLm2vR9xKt4W";
    static void SetBuiltInKey(std::string key);
    /// The store account whose name becomes the key when it is not empty nor "none".
    static void SetAccountProvider(std::function<std::string()> provider);
    /// Told of every failed file operation of a write (the disk-full alert listens).
    static void SetFailureListener(StoreFiles::FailureListener listener);
    /// Starts (or restarts) the per-frame deferral step; called with every queued save or flush.
    /// Without one, queued work waits for RunDeferredWork() or UrgentlyPerformAnyPendingFlushes().
    static void SetDeferralStarter(std::function<void()> ensureRunning);

    template <class T>
    static void Load(std::shared_ptr<T>& savedData)
    {
        if (savedData)
            return;
        auto key = GetKeyFromType(TypeOf<std::shared_ptr<T>>());
        if (!key)
            return;
        Value v = LoadKeyed(*key);
        savedData = std::dynamic_pointer_cast<T>(v.Object());
        if (!savedData)
            savedData = std::make_shared<T>();
    }
    /// Queues a save under the key of the object's own class; with `forceImmediateFlush` also a
    /// flush of that key, whose result `done` hears after the write.
    static void Save(const std::shared_ptr<IStorable>& savedData, bool forceImmediateFlush, FlushHandler done = {});
    static void Save(const std::string& key, const std::shared_ptr<IStorable>& savedData, bool forceImmediateFlush,
                     FlushHandler done = {});

    static Value Get(const std::string& key, Value defaultValue = {});
    /// Puts a copy into the cache as a dirty node: storables cloned, arrays copied element by
    /// element (empty and mixed ones too), texts, primitives and enumerations as they are.
    static void Set(const std::string& key, const Value& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Drops the key's pending save and gives a new object; cache and files stay.
    template <class T>
    static void Clear(std::shared_ptr<T>& savedData)
    {
        if (auto key = GetKeyFromType(TypeOf<std::shared_ptr<T>>()))
            DropPendingSave(*key);
        savedData = std::make_shared<T>();
    }
    template <class T>
    static void Unload(std::shared_ptr<T>& savedData)
    {
        savedData.reset();
    }

    static void Flush(const std::string& key, FlushHandler done = {});
    static void FlushAll();
    /// Does now what the per-frame step does (also on pause and on quit).
    static void UrgentlyPerformAnyPendingFlushes() { RunDeferredWork(); }
    /// One step of the deferral: pending saves, then pending flushes.
    static void RunDeferredWork();
    static bool HasPendingWork();
    /// Runs `action` at the end of the next step, never inside this call.
    static void AfterNextStep(std::function<void()> action);

    /// The versions the store uses, made once: legacy 0.0.0.0 (no "<>ver"), unspecified
    /// 0.0.0.1000000000 (not a JSON object), future-or-error 0.0.0.1000000001 (unreadable "<>ver")
    /// and the current version of the app.
    struct VersionConsts {
        Version legacyVersion, unspecifiedVersion, futureOrErrorVersion, currentVersion;
        static const VersionConsts& Inst();
    };

    /// The root class registered for a key.
    struct KeyInfo {
        const TypeInfo* type = nullptr;
    };
    static std::optional<std::string> GetKeyFromType(const TypeInfo* type);
    static const TypeInfo* GetTypeFromKey(const std::string& key);
    /// One default instance per class, made on first need; null for a class that cannot be made.
    static std::shared_ptr<Reflected> GetDefaultInstance(const TypeInfo* type);

    /// Copies of the elements (null stays null).
    template <class T>
    static std::vector<std::shared_ptr<T>> CloneStorableArray(const std::vector<std::shared_ptr<T>>& array)
    {
        std::vector<std::shared_ptr<T>> copy;
        copy.reserve(array.size());
        for (auto& e : array)
            copy.push_back(e ? std::dynamic_pointer_cast<T>(e->Clone()) : nullptr);
        return copy;
    }
    template <class T>
    static std::vector<T> ClonePrimitiveArray(const std::vector<T>& array)
    {
        return array;
    }
    /// The cache node of a key, for tests; null when there is none.
    static const Node* PeekNode(const std::string& key);
    static StoreFiles& Files();
    /// Forgets everything in memory (a new run), keeping the settings above.
    static void StaticCleanup();

private:
    static Value LoadKeyed(const std::string& key);
    static void CacheKey(const std::string& key);
    static void DropPendingSave(const std::string& key);
    static void ProcessDeferredSaves();
    static void ProcessDeferredFlushes();
    static void FlushInternal(const std::string* key);
    static bool FlushNode(const std::string& key, const std::shared_ptr<Node>& node, std::string& error);
    static void Initialize();
    static void InitKeyToInfoCache();
    static void EnsureDeferredFlushProcessorIsRunning();
    static void ForceEnsureDeferredSaveProcessorIsRunning();
};

} // namespace zb
