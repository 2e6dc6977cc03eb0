#pragma once
// A cloud-switchable test record type and a progress that records what it is told, for the tests
// of the records and of the cloud table service.
#include <vector>

#include "data/archive/RecordArchive.h"
#include "data/cloud/CloudProgress.h"
#include "data/cloud/records/VarData3.h"
#include "data/store/CVarBase.h"

namespace record_test {

// A visit with a name and a count, in the store and in the drive's table "besuche".
class Visit : public VarData3 {
public:
    static constexpr DWORD kType = 21;

    explicit Visit(CVarBase& store, const char* table = "besuche", DWORD type = kType)
        : VarData3(type), m_store(store)
    {
        SetTableName(table);
    }
    CVarBase& GetStore() override { return m_store; }
    void Reset() override
    {
        VarData3::Reset();
        name.Empty();
        count = 0;
    }
    void Serialize(RecordArchive& archive) override
    {
        VarData3::Serialize(archive);
        archive.SerializeString(name);
        archive.SerializeDWord(count);
    }
    bool FromJson(const XJsonValue& row) override
    {
        VarData3::FromJson(row);
        name = row.Get("name").GetString();
        count = row.Get("count").GetInt();
        return true;
    }
    bool ToJson(XJsonValue& row) override
    {
        VarData3::ToJson(row);
        row.SetString("name", name);
        row.SetInt("count", count);
        return true;
    }

    CString name;
    int count = 0;

private:
    CVarBase& m_store;
};

class RecordingProgress : public CloudProgress {
public:
    void SetText(const CString& value) override
    {
        text = value;
        texts.push_back(value);
    }
    void SetRange(int maximum) override { range = maximum; }
    void SetPos(int position) override
    {
        positions.push_back(position);
        if (cancelAt && position == cancelAt)
            cancelled = true;
    }
    bool IsCancelled() const override { return cancelled; }

    CString text;
    std::vector<CString> texts;
    int range = -1;
    std::vector<int> positions;
    int cancelAt = 0;
    bool cancelled = false;
};

} // namespace record_test
