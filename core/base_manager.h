// Bases of the plain (non-component) managers that the scene-manager component creates:
// `IManager` lets it initialise and remove them without knowing their types, and
// `BaseManager<T>` publishes the initialised manager as the current instance of T.
#pragma once

namespace GameLogic {

class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Init() = 0;
  virtual void Remove() = 0;
};

template <class T>
class BaseManager : public IManager {
 public:
  BaseManager() = default;
  BaseManager(const BaseManager&) = delete;
  BaseManager& operator=(const BaseManager&) = delete;
  // A manager destroyed while published takes its publication with it, so Instance never
  // names a dead object.
  ~BaseManager() override {
    if (_published == this) {
      _published = nullptr;
      _instance = nullptr;
    }
  }

  // The current instance: set by Init, cleared by Remove; nullptr before and after.
  static T* Instance() { return _instance; }

  // Publishes this object (nullptr when it is not a T), then runs OnInit.
  void Init() override {
    _instance = dynamic_cast<T*>(this);
    _published = _instance != nullptr ? this : nullptr;
    OnInit();
  }

  // Runs OnRemove, then clears the current instance, whichever manager published it.
  void Remove() override {
    OnRemove();
    _instance = nullptr;
    _published = nullptr;
  }

  virtual void OnInit() {}
  virtual void OnRemove() {}

 private:
  static inline T* _instance = nullptr;
  static inline const BaseManager* _published = nullptr;
};

}  // namespace GameLogic
