// What the headless engine records in place of drawing: render textures, shaders and the
// materials made from them, copies between textures (Graphics::Blit), lights, and the end-of-frame
// step in which each enabled camera "renders" into its target texture (or the screen) and hands
// the picture to the post-process step of the components on its object. Nothing is drawn; the
// records hold what game code sets and reads, and what tests check.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/math/color.h"

namespace Engine {

class Camera;

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, ARGBFloat = 11 };

class RenderTexture final : public Texture {
 public:
  // depth: the depth buffer's bits (0, 16, 24 or 32).
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  // Allocates the texture (a record here); true once created.
  bool Create();
  bool IsCreated() const { return created_; }
  void Release() { created_ = false; }

 private:
  int depth_ = 0;
  RenderTextureFormat format_ = RenderTextureFormat::Default;
  bool created_ = false;
};

// A shader asset: "*.shader" files under Resources/ load as shaders named by their path.
class Shader final : public Asset {
 public:
  explicit Shader(std::string path) : Asset(std::move(path)) {}
  // An id stable for the process run per property name (the same name gives the same id).
  static int PropertyToID(std::string_view name);
  // The name of an id PropertyToID gave ("#<id>" for another number).
  static std::string PropertyName(int id);
  // Makes Resources load ".shader" files as shaders.
  static void RegisterLoader();
};

enum class HideFlags : uint32_t { None = 0, HideAndDontSave = 61 };

// One write to a material, as recorded in order (tests read what a helper set and in which
// order): a tag (name, text), a float property (name, value), a keyword (name, on) or the render
// queue (value).
struct MaterialWrite {
  enum class Kind { Tag, Float, Keyword, Queue };
  Kind kind = Kind::Float;
  std::string name;
  std::string text;
  float value = 0.0f;
  bool on = false;
};

// Float properties by name or id over a shader, override tags, keywords and the render queue.
// A material lives while a holder keeps it; the holder that made it drops it to destroy it at
// once (liveCount tells tests how many live).
// "*.mat" files under Resources/ load as materials (RegisterLoader): a JSON object with the
// shader's resource path (a shader that no file holds is the engine's own of that name) and
// optional float properties, {"shader": "Shaders/Standard", "floats": {"_Glossiness": 0.5}}.
class Material final : public Asset {
 public:
  // path: the resource path when loaded from a file; empty for one made in code.
  explicit Material(std::shared_ptr<Shader> shader, std::string path = "");
  ~Material();
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  HideFlags hideFlags = HideFlags::None;

  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int id, float value);
  // Integer properties are float properties (the engine stores both the same way).
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  // 0 when unset.
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  bool HasProperty(int id) const { return floats_.count(id) > 0; }

  // An override of the shader's tag (an empty value clears it); GetTag answers the override or
  // the fallback.
  void SetOverrideTag(std::string_view tag, std::string_view value);
  std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue = "") const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  // -1 means the shader's own queue, which renderQueue() then answers.
  void SetRenderQueue(int queue);
  int renderQueue() const { return renderQueue_ < 0 ? kShaderRenderQueue : renderQueue_; }
  // The geometry queue, where the headless shaders draw.
  static constexpr int kShaderRenderQueue = 2000;

  // The tag, float, keyword and queue writes in order: the latest kMaxRecordedWrites of them, so
  // a material written every frame keeps its memory flat.
  const std::deque<MaterialWrite>& writes() const { return writes_; }
  static constexpr size_t kMaxRecordedWrites = 256;

  static int liveCount();
  // Makes Resources load ".mat" files as materials; a malformed file raises FormatError.
  static void RegisterLoader();

 private:
  std::shared_ptr<Shader> shader_;
  std::unordered_map<int, float> floats_;
  std::map<std::string, std::string, std::less<>> tags_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
  void Record(MaterialWrite write);
  std::deque<MaterialWrite> writes_;
};

// One recorded copy. A null destination is the screen. The record does not keep the material
// alive: its holder still destroys it at once.
struct BlitRecord {
  std::shared_ptr<RenderTexture> source;
  std::shared_ptr<RenderTexture> destination;
  std::weak_ptr<Material> material;
  bool withMaterial = false;
};

class Graphics {
 public:
  static void Blit(const std::shared_ptr<RenderTexture>& source,
                   const std::shared_ptr<RenderTexture>& destination);
  static void Blit(const std::shared_ptr<RenderTexture>& source,
                   const std::shared_ptr<RenderTexture>& destination,
                   const std::shared_ptr<Material>& material);
  // Every copy since the last ClearRecords, in order. The list is cleared each frame's render
  // step before the cameras render, so a long session keeps it small.
  static const std::vector<BlitRecord>& blits();
  static void ClearRecords();
};

// A component that post-processes the picture of the camera on its object.
class IRenderImageHandler {
 public:
  virtual ~IRenderImageHandler() = default;
  // source: what the camera rendered; destination: its target texture, null for the screen.
  virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                             const std::shared_ptr<RenderTexture>& destination) = 0;
};

// Installs the end-of-frame render step in the current world (once per world).
void InstallCameraRendering();
// Renders each enabled camera on an active object, in creation order: a source record the size
// of its target (or the screen), then the post-process step of each active, enabled handler on
// its object. The camera's render count goes up by one.
void RenderCameras();

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
 public:
  Light() = default;
  LightType type = LightType::Directional;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
};

// Registers "Engine.Light" and the shader loader.
void RegisterPlatformRenderRecords(ComponentRegistry& registry);

}  // namespace Engine
