#pragma once
// Orvane::Settings::BaseSettings — the base of every tuning asset: one YAML file in the content
// folder "Settings" named "settings." + kind ("Settings/settings.camera.yaml"), whose "class" key
// names the concrete class and whose other keys are its fields:
//
//   class: Orvane.Application.Settings.Application
//   rateLevel: 3
//
// A settings class derives from SettingsClass<Self, Base> and lists its own fields once:
//
//   class Camera : public SettingsClass<Camera, BaseSettings> {
//    public:
//     static constexpr std::string_view typeName = "Orvane.Application.Settings.Camera";
//     float distance = 10;
//     static void VisitOwnFields(engine::FieldVisitor& v, Camera& c) { v.Field("distance", c.distance); }
//   };
//
// and is registered in a settings class table (SettingsClasses) so that its assets can be made.

#include <memory>
#include <span>
#include <string_view>

#include "engine/resources/FieldContext.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/resources/Fields.h"
#include "framework/kernel/Attributes.h"
#include "framework/resources/Json.h"

namespace Orvane::Settings {

class BaseSettings {
 public:
  static constexpr std::string_view typeName = "Orvane.Settings.BaseSettings";
  virtual ~BaseSettings() = default;

  /// The full name of the concrete class ("Orvane.Application.Settings.Camera").
  virtual std::string_view TypeName() const = 0;
  /// Reads the asset's fields from its YAML map (the "class" key is skipped). Messages name the
  /// file through the node and the field path from the class name.
  virtual void Load(const engine::YamlNode& node, const engine::LoadOptions& options) = 0;
  /// Overwrites the fields named by the members of a JSON object: every one of them, or
  /// nothing when one fails to load (engine::ResourceError).
  virtual void ApplyJson(std::string_view json, std::string_view name) = 0;
  /// The fields of every class level, base classes first.
  virtual void VisitAllFields(engine::FieldVisitor& visitor) = 0;
  /// Called once the asset is loaded and registered (the asset becomes "enabled").
  virtual void OnEnable() {}

  static void VisitOwnFields(engine::FieldVisitor&, BaseSettings&) {}
};

/// Supplies the virtual operations of a settings class from its VisitOwnFields and its base's.
template <class Self, class Base>
class SettingsClass : public Base {
 public:
  using BaseClass = Base;
  std::string_view TypeName() const override { return Self::typeName; }
  void Load(const engine::YamlNode& node, const engine::LoadOptions& options) override {
    engine::LoadContext context(std::string(Self::typeName), options);
    context.LoadRecord(node, static_cast<Self*>(this), &engine::VisitFieldsOf<Self>, "class");
  }
  void ApplyJson(std::string_view json, std::string_view name) override {
    // All members or none: they load into a copy, whose fields are then copied back.
    Self scratch(static_cast<const Self&>(*this));
    Json::ApplyFields(json, &scratch, &engine::VisitFieldsOf<Self>, name);
    engine::CloneContext context;
    context.CopyRecord(static_cast<Self*>(this), &scratch, &engine::VisitFieldsOf<Self>);
  }
  void VisitAllFields(engine::FieldVisitor& visitor) override { VisitFields(visitor, static_cast<Self&>(*this)); }

  /// Every level's fields, base first.
  static void VisitFields(engine::FieldVisitor& visitor, Self& self) {
    if constexpr (!std::is_same_v<Base, BaseSettings>) Base::VisitFields(visitor, self);
    Self::VisitOwnFields(visitor, self);
  }
};

/// Declares a field that remote configuration may override: the RemoteParameter marker. It loads
/// like any field; the mark is for readers (every field is matched by name at run time).
template <class T>
void Field(engine::FieldVisitor& visitor, std::string_view name, T& field, Attributes::RemoteParameter) {
  visitor.Field(name, field);
}

/// One row of a settings class table.
struct SettingsClassEntry {
  std::string_view typeName;
  std::unique_ptr<BaseSettings> (*create)();

  template <class T>
  static constexpr SettingsClassEntry Of() {
    return {T::typeName, [] { return std::unique_ptr<BaseSettings>(std::make_unique<T>()); }};
  }
};

/// The settings classes whose assets can be loaded: each layer adds its table.
class SettingsClasses {
 public:
  static void Add(std::span<const SettingsClassEntry> table);
  /// The entry named `typeName`, null when none.
  static const SettingsClassEntry* Find(std::string_view typeName);
  static void Clear();
};

}  // namespace Orvane::Settings
