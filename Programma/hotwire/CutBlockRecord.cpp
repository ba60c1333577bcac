/*
 * Appends default-made cut block records to the list that owns them and sets one turn-over value
 * across the list.
 */
#include "hotwire/CutBlockRecord.h"

CCutBlockRecord::CCutBlockRecord() = default;

CCutBlockRecord::~CCutBlockRecord() = default;

CCutBlockRecord* CCutBlockRecordList::AddNew()
{
    push_back(std::make_unique<CCutBlockRecord>());
    return back().get();
}

void CCutBlockRecordList::SetTurnOverAll(int value)
{
    for (auto& record : *this)
        if (record)
            record->turnOver = value;
}
