/*
 * Keeps the bookkeeping that stands in for drawing: shader property ids, material state with a log
 * of its writes, texture copies and the per-frame camera step. Ids, copies and the live material
 * count are process-wide and live in function-local statics, so they exist from their first use.
 * Late in each frame RenderCameras empties the copy list and calls the image handlers beside each
 * enabled camera; copies made with Graphics::Blit then stay readable until the next such step.
 */
#include "platform/render/render_records.h"

#include <algorithm>
#include <map>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"

namespace Engine {

namespace {

int& LiveMaterials() {
  static int count = 0;
  return count;
}

std::vector<BlitRecord>& Blits() {
  static std::vector<BlitRecord> blits;
  return blits;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("RenderTexture", width, height), depth_(depth), format_(format) {
  if (width <= 0 || height <= 0) {
    throw ArgumentError("A render texture needs positive sides, not " + std::to_string(width) + " x " +
                        std::to_string(height));
  }
  if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
    throw ArgumentError("A render texture's depth buffer has 0, 16, 24 or 32 bits, not " +
                        std::to_string(depth));
  }
}

bool RenderTexture::Create() {
  created_ = true;
  return true;
}

namespace {

// The two members grow together: the name with id n is names[n - 1]. std::less<> lets a
// string_view be looked up without building a string.
struct PropertyIds {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;  // by id - 1
};

PropertyIds& Properties() {
  static PropertyIds properties;
  return properties;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& p = Properties();
  if (auto it = p.ids.find(name); it != p.ids.end()) return it->second;
  // Ids count up from 1 in order of first use, so 0 is never handed out.
  int id = static_cast<int>(p.ids.size()) + 1;
  p.ids.emplace(std::string(name), id);
  p.names.emplace_back(name);
  return id;
}

std::string Shader::PropertyName(int id) {
  const PropertyIds& p = Properties();
  if (id < 1 || id > static_cast<int>(p.names.size())) return "#" + std::to_string(id);
  return p.names[static_cast<size_t>(id) - 1];
}

void Shader::RegisterLoader() {
  Resources::RegisterLoader(".shader", [](std::string path, std::string /*source*/) {
    return std::make_shared<Shader>(std::move(path));
  });
}

// The count rises only after the check, because a constructor that throws never reaches the
// destructor that lowers it again.
Material::Material(std::shared_ptr<Shader> shader, std::string path)
    : Asset(std::move(path)), shader_(std::move(shader)) {
  if (!shader_) throw ArgumentError("A material needs a shader");
  ++LiveMaterials();
}

Material::~Material() {
  --LiveMaterials();
}

// Drops the oldest write once 256 are held, so the log never grows past that.
void Material::Record(MaterialWrite write) {
  if (writes_.size() >= kMaxRecordedWrites) writes_.pop_front();
  writes_.push_back(std::move(write));
}

// Each call is recorded, even when the value does not change.
void Material::SetFloat(int id, float value) {
  floats_[id] = value;
  MaterialWrite write;
  write.kind = MaterialWrite::Kind::Float;
  write.name = Shader::PropertyName(id);
  write.value = value;
  Record(std::move(write));
}

// An empty value removes the override, and the removal is still recorded, with empty text.
void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
  if (value.empty()) {
    if (auto it = tags_.find(tag); it != tags_.end()) tags_.erase(it);
  } else {
    tags_[std::string(tag)] = std::string(value);
  }
  MaterialWrite write;
  write.kind = MaterialWrite::Kind::Tag;
  write.name = std::string(tag);
  write.text = std::string(value);
  Record(std::move(write));
}

// Only overrides are searched; the shader is not asked, so an unset tag gives defaultValue.
std::string Material::GetTag(std::string_view tag, bool /*searchFallbacks*/,
                             std::string_view defaultValue) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? std::string(defaultValue) : it->second;
}

void Material::EnableKeyword(std::string_view keyword) {
  keywords_.emplace(keyword);
  Record({MaterialWrite::Kind::Keyword, std::string(keyword), "", 0.0f, true});
}

void Material::DisableKeyword(std::string_view keyword) {
  if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
  Record({MaterialWrite::Kind::Keyword, std::string(keyword), "", 0.0f, false});
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.find(keyword) != keywords_.end();
}

// Negative values are all stored as -1: after SetRenderQueue(-5), renderQueue() answers 2000,
// while the record keeps -5.
void Material::SetRenderQueue(int queue) {
  renderQueue_ = queue < 0 ? -1 : queue;
  Record({MaterialWrite::Kind::Queue, "", "", static_cast<float>(queue), false});
}

float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

int Material::liveCount() {
  return LiveMaterials();
}

void Material::RegisterLoader() {
  Resources::RegisterLoader(".mat", [](std::string path, std::string source) -> std::shared_ptr<Asset> {
    // With exceptions off, malformed text yields a discarded value, which is not an object, so it
    // raises the same FormatError as a JSON array would.
    nlohmann::json json = nlohmann::json::parse(source, nullptr, false);
    if (!json.is_object()) throw FormatError("Material " + path + " is not a JSON object");
    // A missing key means "Standard". The value is fetched as JSON, not as a string, so that a
    // wrong type reaches the check below.
    const nlohmann::json shaderName = json.value("shader", nlohmann::json("Standard"));
    if (!shaderName.is_string() || shaderName.get<std::string>().empty())
      throw FormatError("Material " + path + ": \"shader\" must name a shader");
    auto shader = Resources::Load<Shader>(shaderName.get<std::string>());
    // This shader is not given to Resources, so materials naming the same fileless shader do not
    // share it through this line.
    if (!shader) shader = std::make_shared<Shader>(shaderName.get<std::string>());
    // path is moved from here on, which is why the later messages use material->path().
    auto material = std::make_shared<Material>(std::move(shader), std::move(path));
    if (json.contains("floats")) {
      const nlohmann::json& floats = json["floats"];
      if (!floats.is_object())
        throw FormatError("Material " + material->path() + ": \"floats\" must be an object");
      for (const auto& [name, value] : floats.items()) {
        if (!value.is_number())
          throw FormatError("Material " + material->path() + ": float " + name + " is not a number");
        // Goes through SetFloat, so a loaded material starts with its file's floats already in
        // writes().
        material->SetFloat(name, value.get<float>());
      }
    }
    return material;
  });
}

void Graphics::Blit(const std::shared_ptr<RenderTexture>& source,
                    const std::shared_ptr<RenderTexture>& destination) {
  Blits().push_back({source, destination, {}, false});
}

void Graphics::Blit(const std::shared_ptr<RenderTexture>& source,
                    const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material) {
  // The flag remembers that a material was used even after the weak pointer has expired. A null
  // material records the same as the two-argument Blit.
  Blits().push_back({source, destination, material, material != nullptr});
}

const std::vector<BlitRecord>& Graphics::blits() {
  return Blits();
}

// Also lets go of the textures, which the records keep alive until then.
void Graphics::ClearRecords() {
  Blits().clear();
}

void InstallCameraRendering() {
  static uint64_t installedIn = 0;
  World& world = World::Current();
  // A second call in the same world stops here, so cameras do not render twice a frame; a world
  // with another epoch gets its own system.
  if (installedIn == world.epoch()) return;
  installedIn = world.epoch();
  world.AddFrameSystem(FramePhase::Late, [] { RenderCameras(); });
}

void RenderCameras() {
  Graphics::ClearRecords();
  // Handlers may create or destroy cameras; walk handles taken now.
  std::vector<Ref<Camera>> cameras;
  for (Camera* c : Camera::All()) cameras.emplace_back(c);
  for (const Ref<Camera>& ref : cameras) {
    Camera* camera = ref.Get();
    // Checked at each camera's turn, not when the list is built, since an earlier camera's handler
    // may have destroyed or disabled this one.
    if (!camera || !camera->alive() || !camera->isActiveAndEnabled()) continue;
    // This copy keeps the target alive and the same for every handler, even if one of them
    // replaces targetTexture.
    std::shared_ptr<RenderTexture> target = camera->targetTexture;
    int width = target ? target->width() : camera->pixelWidth();
    int height = target ? target->height() : camera->pixelHeight();
    auto source = std::make_shared<RenderTexture>(width, height, 24);
    source->Create();
    // Counted before the handlers run, so a camera without handlers, or with one that throws,
    // still counts.
    camera->CountRender();
    std::vector<Component*> handlers = camera->gameObject()->CollectComponents(
        [](const Component* c) { return dynamic_cast<const IRenderImageHandler*>(c) != nullptr; }, false,
        false);
    std::vector<Ref<Component>> refs(handlers.begin(), handlers.end());
    // Handlers are not chained: each gets the same source and target, not the result of the one
    // before.
    for (const Ref<Component>& h : refs) {
      Component* c = h.Get();
      if (!c || !c->alive() || !c->isActiveAndEnabled()) continue;
      try {
        dynamic_cast<IRenderImageHandler*>(c)->OnRenderImage(source, target);
      } catch (const std::exception& e) {
        // A handler that throws is logged with its object's name, and the remaining handlers and
        // cameras still run.
        Log::Exception(e.what(), "at OnRenderImage (object \"" + c->gameObject()->name() + "\")");
      }
    }
  }
}

void RegisterPlatformRenderRecords(ComponentRegistry& registry) {
  auto light = registry.Register<Light>("Engine.Light");
  // Goes through accessors because the enabled state is not a field of Light, unlike the members
  // below.
  light.Property<bool>(
      "enabled", [](const Light& l) { return l.enabled(); },
      [](Light& l, const bool& on) { l.SetEnabled(on); });
  light
      .EnumField(
          "type", &Light::type,
          {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}})
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
  Shader::RegisterLoader();
  // Loading a ".mat" file loads its shader through Resources too, so it relies on the shader
  // loader registered just above.
  Material::RegisterLoader();
}

}  // namespace Engine
