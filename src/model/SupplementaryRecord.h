#pragma once
// Records the viewer only carries from file to file, in file order.
#include "foundation/Bytes.h"
#include "foundation/Collection.h"

namespace vivure {

constexpr std::size_t kSupplementaryRecordSize = 361;

struct SupplementaryRecord {
    ByteRecord<kSupplementaryRecordSize> record;
};

class SupplementaryCollection : public SortedCollection<SupplementaryRecord> {
public:
    SupplementaryCollection() : SortedCollection<SupplementaryRecord>(20, 5) {}
    // No order of its own: records are appended and never sorted.
    int Compare(const SupplementaryRecord&, const SupplementaryRecord&) const override { return 0; }
    std::unique_ptr<SupplementaryRecord> Append(std::unique_ptr<SupplementaryRecord> record) {
        return InsertAt(Count(), std::move(record));
    }
};

}  // namespace vivure
