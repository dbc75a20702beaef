#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "gauge/clsDashboard_Segment.h"

namespace zun::gauge {

// The ordered segments of one gauge. Each segment also has a key, "KEY_" followed by a
// number unique to the segment within this collection.
class clsDashboard_Segments {
  public:
    // Appends a segment with the given range and colour; its Index becomes the new count.
    // Returns the new segment (owned by the collection).
    clsDashboard_Segment& Add_Segment(double fSegmentFrom, double fSegmentTo,
                                      RgbValue tSegmentColour);

    // The segment at a 1-based position, or nullptr when there is none.
    clsDashboard_Segment* Item(int index);
    const clsDashboard_Segment* Item(int index) const;
    // The segment whose key is "KEY_" + key, or nullptr when absent.
    clsDashboard_Segment* ItemByKey(const QString& key);
    // The key of the segment at a 1-based position ("KEY_n"), or empty when there is none.
    QString KeyOf(int index) const;

    int Count() const { return static_cast<int>(items_.size()); }

    // Removes the segment at a 1-based position; false when there is none.
    bool Remove(int index);
    // Removes every segment.
    void RemoveAll();

    // Iteration in insertion order.
    class const_iterator {
      public:
        using Inner =
            std::vector<std::pair<QString, std::unique_ptr<clsDashboard_Segment>>>::const_iterator;
        explicit const_iterator(Inner it) : it_(it) {}
        const clsDashboard_Segment& operator*() const { return *it_->second; }
        const clsDashboard_Segment* operator->() const { return it_->second.get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

      private:
        Inner it_;
    };
    const_iterator begin() const { return const_iterator(items_.cbegin()); }
    const_iterator end() const { return const_iterator(items_.cend()); }

  private:
    std::vector<std::pair<QString, std::unique_ptr<clsDashboard_Segment>>> items_;
    uint64_t nextKey_ = 1;
};

}  // namespace zun::gauge
