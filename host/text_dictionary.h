// An insertion-ordered dictionary of texts (key -> text): the localisation tables keep their
// file order for scripts and list fillers, and look keys up in constant time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Template {

class TextDictionary {
 public:
  using Item = std::pair<std::string, std::string>;

  // False when the key is there already (nothing changes then).
  bool Add(std::string key, std::string value) {
    if (index_.count(key) != 0) return false;
    index_.emplace(key, items_.size());
    items_.emplace_back(std::move(key), std::move(value));
    return true;
  }
  // Adds the key or replaces its text in place.
  void Set(std::string key, std::string value) {
    if (auto it = index_.find(key); it != index_.end()) {
      items_[it->second].second = std::move(value);
    } else {
      Add(std::move(key), std::move(value));
    }
  }
  const std::string* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    index_.clear();
  }
  const std::vector<Item>& items() const { return items_; }
  std::vector<Item>::const_iterator begin() const { return items_.begin(); }
  std::vector<Item>::const_iterator end() const { return items_.end(); }
  bool operator==(const TextDictionary& other) const { return items_ == other.items_; }

 private:
  std::vector<Item> items_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace Template
