#pragma once
// The named object templates and scenes a world can build. Each world owns one of each; the
// game fills them when it sets a session up, so a new session starts with its own.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class TemplateRegistry {
  public:
    using Builder = std::function<void(GameObject&)>;
    // Registers (or replaces) a template by name.
    void add(const std::string& name, Builder builder) { map_[name] = std::move(builder); }
    bool has(const std::string& name) const { return map_.count(name) > 0; }
    // Marks a template as pooled: the world keeps its copies once they are done and hands an
    // idle one out again instead of building a new one (see World::instantiate).
    void setPooled(const std::string& name, bool pooled = true) {
        if (pooled)
            pooled_.insert(name);
        else
            pooled_.erase(name);
    }
    bool pooled(const std::string& name) const { return pooled_.count(name) > 0; }
    // The builder of a template, or nullptr.
    const Builder* find(const std::string& name) const {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : &it->second;
    }
    // Every name, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [k, v] : map_) out.push_back(k);
        return out;
    }

  private:
    std::map<std::string, Builder> map_;
    std::set<std::string> pooled_;
};

class SceneRegistry {
  public:
    using Builder = std::function<void()>;
    struct Info {
        std::string name;
        int buildIndex = -1;
        Builder builder;
    };
    // Registers (or replaces) a scene by name and build index.
    void add(const std::string& name, int buildIndex, Builder builder) {
        map_[name] = Info{name, buildIndex, std::move(builder)};
    }
    // A scene by name or build index, or nullptr. The entry stays put while the registry
    // lives (later additions do not move it).
    const Info* byName(const std::string& name) const {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : &it->second;
    }
    const Info* byIndex(int index) const {
        for (auto& [k, v] : map_)
            if (v.buildIndex == index) return &v;
        return nullptr;
    }
    // Every name, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [k, v] : map_) out.push_back(k);
        return out;
    }

  private:
    std::map<std::string, Info> map_;
};

}  // namespace eng
