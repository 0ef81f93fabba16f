/*
 * Connects a set of synchronised values to local storage and to the server's post and reply forms.
 * A value's change reaches SyncDataLocalValueChanged through the observer set by
 * PostDeserilization, and goes on to SaveToLocal when autosave is on. GetPostData gathers the
 * values' forms and SyncServerData merges a reply, with version telling an old reply from a
 * current one. The queue, the analytics hook and the device id source are shared by the whole
 * process.
 */
#include "datastore/sync/SyncDataNamespace.h"

#include "framework/util/Guid.h"

#include <algorithm>

#include "datastore/GamePrefs.h"
#include "datastore/JsonValueWriter.h"
#include "datastore/PermanentStorage.h"
#include "datastore/sync/SyncListData.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kChannel = "sync";

std::vector<SyncDataNamespace*>& Queued()
{
    static std::vector<SyncDataNamespace*> queued;
    return queued;
}

auto& AnalyticsHook()
{
    static std::function<void(int, const std::string&, const std::string&, const std::string&)> hook;
    return hook;
}

auto& DeviceIdSource()
{
    static std::function<std::string()> source;
    return source;
}

} // namespace

std::vector<std::pair<const FieldInfo*, std::shared_ptr<SyncBaseData>>> SyncDataNamespace::SyncFields() const
{
    std::vector<std::pair<const FieldInfo*, std::shared_ptr<SyncBaseData>>> fields;
    for (const FieldInfo* f : GetTypeInfo().AllFields())
        if (auto v = std::dynamic_pointer_cast<SyncBaseData>(f->get(*this).Object()))
            fields.emplace_back(f, v);
    return fields;
}

std::shared_ptr<IStorable> SyncDataNamespace::Clone() const
{
    auto copy = std::dynamic_pointer_cast<SyncDataNamespace>(CloneStoredFields(*this));
    // The signal is not a described field, so the field copy leaves its listeners behind; version
    // and the autosave switch are described and come over with it.
    copy->onSyncServerDataComplete = onSyncServerDataComplete;
    return copy;
}

void SyncDataNamespace::SyncDataLocalValueChanged()
{
    if (autosaveWhenDataChanged)
        SaveToLocal();
}

void SyncDataNamespace::SaveToLocal(Handler done)
{
    // shared_from_this needs a shared_ptr that already owns this object and throws without one, so
    // nothing that saves, such as ClearData or Flush, may run from a constructor.
    GamePrefs::Save(shared_from_this(), true, std::move(done));
}

void SyncDataNamespace::PostDeserilization()
{
    for (auto& [field, value] : SyncFields())
        value->SetVObserver(this);
}

bool SyncDataNamespace::NeedSyncBeforePost() const
{
    auto fields = SyncFields();
    return std::any_of(fields.begin(), fields.end(), [](auto& f) { return f.second->NeedSyncBeforePost(); });
}

void SyncDataNamespace::QueueFlush()
{
    auto& queued = Queued();
    if (std::find(queued.begin(), queued.end(), this) == queued.end())
        queued.push_back(this);
    SaveToLocal();
}

void SyncDataNamespace::StaticCleanup()
{
    Queued().clear();
}

void SyncDataNamespace::Flush(Handler handler)
{
    Queued().clear(); // nothing is sent: there is no namespace server
    SaveToLocal(handler ? std::move(handler) : Handler([](bool, const std::string&) {}));
}

std::optional<ValueMap> SyncDataNamespace::GetPostData(bool onlyDirtyData_, bool isGoingToFlush_)
{
    // The owner is checked before the forms are gathered, because gathering for a flush changes
    // the values: a SyncIntData moves its pending amount into flight.
    std::string uuid = Uuid();
    if (uuid.empty()) {
        Log::Warn(kChannel, "try to get post data without uuid.{}", Namespace());
        return std::nullopt;
    }
    ValueMap values;
    for (auto& [field, value] : SyncFields()) {
        SyncPostDataPair form = value->ToPostJsonFormat(isGoingToFlush_, onlyDirtyData_);
        if (form.hasData)
            values.Set(field->name, form.data);
    }
    if (values.empty())
        return std::nullopt;
    // Raised only once there is something to post: version 4 becomes 5 and 5 is posted, so a later
    // reply carrying 4 counts as old in SyncServerData.
    if (isGoingToFlush_)
        ++version;
    Log::Info(kChannel, "{}", JsonValueWriter::Write(Value(values)));
    ValueMap post;
    post.Set("uuid", Value(uuid));
    post.Set("versionValue", Value(version));
    post.Set("versionKey", Value(GET_VERSION_KEY_VALUE()));
    post.Set("jsonData", Value(std::move(values)));
    return post;
}

void SyncDataNamespace::SyncServerData(const SyncServerNamespace* serverData, bool shouldSaveAndSync)
{
    if (serverData && !serverData->error) {
        Log::Info(kChannel, "receiving data - {}", JsonValueWriter::Write(Value(serverData->jsonData)));
        Log::Info(kChannel, "receiving data version - {} local version - {}", serverData->versionValue, version);
        for (auto& [name, data] : serverData->jsonData) {
            const FieldInfo* f = GetTypeInfo().FindField(name);
            // The declared type is tested because a field holding null has no object to ask; such
            // a field gets a new value below if its type can be constructed.
            if (!f || !RegisteredType<SyncBaseData>()->IsAssignableFrom(f->type))
                continue;
            auto value = std::dynamic_pointer_cast<SyncBaseData>(f->get(*this).Object());
            if (!value) {
                if (!f->type->construct)
                    continue;
                value = std::dynamic_pointer_cast<SyncBaseData>(f->type->construct());
                f->set(*this, Value(std::shared_ptr<Reflected>(value)));
            }
            // Old means below the local version: 4 against 5 is old, 5 against 5 is not.
            value->SyncServerData(data, serverData->versionValue < version);
        }
        version = std::max(version, serverData->versionValue);
    }
    // This part also runs without a reply or after an error, so the signal alone does not prove
    // that a merge took place.
    if (shouldSaveAndSync) {
        SaveToLocal();
        onSyncServerDataComplete.Emit(); // a listener's error is logged by the signal
    }
}

void SyncDataNamespace::ClearData()
{
    version = 0;
    // Each value is replaced by a new object of its actual type, not reset in place, so a pointer
    // taken earlier refers to a value the namespace no longer holds.
    for (auto& [field, value] : SyncFields())
        if (value->GetTypeInfo().construct)
            field->set(*this, Value(value->GetTypeInfo().construct()));
    // New values have no observer yet; without this call their later changes would not trigger a
    // save.
    PostDeserilization();
    SaveToLocal();
}

std::string SyncDataNamespace::GET_VERSION_KEY_VALUE()
{
    std::string key = PermanentStorage::Get(VERSION_KEY_ID);
    if (!key.empty())
        return key;
    // An existing device id is adopted before a new id is made, and the hook hears only of a new
    // one. Either is stored below, so later calls end at the first test.
    key = PermanentStorage::Get("vuq-device-id");
    if (key.empty()) {
        key = NewGuid();
        if (auto& hook = AnalyticsHook())
            hook(3, "old", "gen_version_key", key);
    }
    PermanentStorage::Store(VERSION_KEY_ID, key);
    return key;
}

void SyncDataNamespace::SetAnalyticsHook(
    std::function<void(int, const std::string&, const std::string&, const std::string&)> hook)
{
    AnalyticsHook() = std::move(hook);
}

std::string SyncDataPlayerNamespace::Uuid() const
{
    auto& source = DeviceIdSource();
    return source ? source() : std::string("missing");
}

void SyncDataPlayerNamespace::SetDeviceIdSource(std::function<std::string()> source)
{
    DeviceIdSource() = std::move(source);
}

} // namespace zb
