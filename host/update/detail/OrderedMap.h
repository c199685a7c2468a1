// update: a text-keyed map that walks its entries in the order they were first added (a version
// list is compared in the order the server wrote it).
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumen {

template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    bool Contains(const std::string& key) const { return mIndex.count(key) != 0; }
    const V* Find(const std::string& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    // A key added again keeps its place and takes the new value. True when the key is new.
    bool Set(const std::string& key, V value) {
        auto [it, added] = mIndex.emplace(key, mEntries.size());
        if (added)
            mEntries.emplace_back(key, std::move(value));
        else
            mEntries[it->second].second = std::move(value);
        return added;
    }
    void reserve(size_t n) {
        mEntries.reserve(n);
        mIndex.reserve(n);
    }
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    void clear() {
        mEntries.clear();
        mIndex.clear();
    }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }

private:
    std::vector<Entry> mEntries;
    std::unordered_map<std::string, size_t> mIndex;
};

}  // namespace lumen
