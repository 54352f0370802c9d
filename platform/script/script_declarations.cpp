#include "platform/script/script_declarations.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/script/script_registry.h"

namespace Engine::Script {
namespace {

using ScriptDetail::ClassInfo;
using ScriptDetail::Member;
using ScriptDetail::Overload;

constexpr const char* kNull = " | null";

// Host classes are declared as an interface (the instance side) and a value (the class
// itself) so that what the runtime refuses, the compiler refuses: no host class can be the
// base of a script class, and only classes that scripts construct have a `new`. A value that
// can be constructed carries a second construct signature that no call can choose; its
// different result is what makes `class X extends host.Y` an error.
constexpr const char* kNoExtends = "new (hostOnly: never): never;";
// A class value that scripts cannot construct: callable with nothing, never returns.
constexpr const char* kNoCall = "(hostOnly: never): never;";

std::string StripNull(std::string type) {
  if (type.size() > 7 && type.compare(type.size() - 7, 7, kNull) == 0) type.resize(type.size() - 7);
  return type;
}

class Writer {
 public:
  Writer(const ScriptRegistry& registry, const DeclarationOptions& options)
      : r_(registry), options_(options) {}

  std::string ParamList(const Overload& o, int componentArg, const std::string& componentType) const {
    std::string s;
    int js = 0;
    for (const auto& p : o.params) {
      if (p.out) continue;
      if (!s.empty()) s += ", ";
      std::string type = js == componentArg ? "\"" + componentType + "\"" : p.type(r_);
      s += p.name + (p.optional ? "?: " : ": ") + type;
      ++js;
    }
    return s;
  }

  std::string ResultType(const Overload& o) const {
    std::string plain = o.result ? o.result(r_) : "void";
    bool hasOut = std::any_of(o.params.begin(), o.params.end(), [](const auto& p) { return p.out; });
    if (!hasOut) return plain;
    std::string s = "{ ";
    if (o.result) s += "result: " + plain + "; ";
    for (const auto& p : o.params) {
      if (p.out) s += p.name + ": " + p.type(r_) + "; ";
    }
    return s + "}";
  }

  // A property's type as scripts see it: a record read from a property is a copy, so its
  // fields are read-only there (writing one would change nothing).
  std::string PropertyType(const Member& m) const {
    std::string type = m.type ? m.type(r_) : "any";
    if (m.neverNull) type = StripNull(type);
    bool nullable = type.size() > 7 && type.compare(type.size() - 7, 7, kNull) == 0;
    std::string bare = StripNull(type);
    if (bare.rfind("host.", 0) == 0) {
      const ClassInfo* cls = r_.FindPath(bare.substr(5));
      if (cls != nullptr && cls->kind == ClassInfo::Kind::Record) {
        return "Readonly<" + bare + ">" + (nullable ? kNull : "");
      }
    }
    return type;
  }

  struct Signature {
    std::string doc;
    std::string text;  // "(a: number): void"
  };

  // The overloads of a method as declarations, those that read the same (int and float forms)
  // once; a component-type parameter becomes one overload per registered component type.
  std::vector<Signature> Signatures(const std::vector<Overload>& overloads) const {
    std::vector<Signature> out;
    std::map<std::string, std::set<std::string>> ints;  // text → int params in every form
    std::map<std::string, size_t> index;
    auto add = [&](const Overload& o, const std::string& text) {
      std::set<std::string> intParams;
      for (const auto& p : o.params) {
        if (!p.out && p.isInt) intParams.insert(p.name);
      }
      auto it = index.find(text);
      if (it != index.end()) {
        std::set<std::string>& seen = ints[text];
        std::set<std::string> both;
        std::set_intersection(seen.begin(), seen.end(), intParams.begin(), intParams.end(),
                              std::inserter(both, both.begin()));
        seen = both;
        return;
      }
      index[text] = out.size();
      ints[text] = intParams;
      out.push_back({o.doc, text});
    };
    for (const Overload& o : overloads) {
      if (o.componentTypeArg >= 0 && !options_.componentTypes.empty()) {
        for (const std::string& type : options_.componentTypes) {
          const ClassInfo* cls = r_.FindPath(type);
          std::string result = cls != nullptr && cls->kind == ClassInfo::Kind::Class
                                   ? "host." + type + kNull
                                   : (o.result ? o.result(r_) : "void");
          add(o, "(" + ParamList(o, o.componentTypeArg, type) + "): " + result);
        }
        continue;
      }
      add(o, "(" + ParamList(o, -1, "") + "): " + ResultType(o));
    }
    for (Signature& s : out) {
      const std::set<std::string>& intParams = ints[s.text];
      if (intParams.empty()) continue;
      std::string names;
      for (const std::string& n : intParams) names += (names.empty() ? "" : ", ") + n;
      std::string note = "Whole numbers: " + names + " (a fraction is cut off).";
      s.doc = s.doc.empty() ? note : s.doc + " " + note;
    }
    return out;
  }

  void Doc(std::ostringstream& out, const std::string& indent, const std::string& doc) const {
    if (!doc.empty()) out << indent << "/** " << doc << " */\n";
  }

  void InstanceMembers(std::ostringstream& out, const ClassInfo& cls, const std::string& in) const {
    for (const auto& f : cls.fields) out << in << f.name << ": " << f.type(r_) << ";\n";
    for (const auto& m : cls.members) {
      if (m->isStatic) continue;
      WriteMember(out, *m, in, false);
    }
  }

  // asNamespace: a static member written inside the class's namespace.
  void WriteMember(std::ostringstream& out, const Member& m, const std::string& in, bool asNamespace) const {
    if (m.kind == Member::Kind::Property) {
      Doc(out, in, m.doc);
      bool readOnly = m.getter && !m.setter;
      if (asNamespace) {
        out << in << (readOnly ? "const " : "let ") << m.name << ": " << PropertyType(m) << ";\n";
      } else {
        out << in << (readOnly ? "readonly " : "") << m.name << ": " << PropertyType(m) << ";\n";
      }
      return;
    }
    for (const Signature& s : Signatures(m.overloads)) {
      Doc(out, in, s.doc.empty() ? m.doc : (m.doc.empty() ? s.doc : m.doc + " " + s.doc));
      out << in << (asNamespace ? "function " : "") << m.name << s.text << ";\n";
    }
  }

  void WriteEnum(std::ostringstream& out, const ClassInfo& cls, const std::string& indent) const {
    out << indent << "enum " << cls.name << " {";
    for (size_t i = 0; i < cls.values.size(); ++i) {
      out << (i ? ", " : " ") << cls.values[i].first << " = " << cls.values[i].second;
    }
    out << " }\n";
  }

  struct Node {
    std::map<std::string, Node> children;
    std::vector<const ClassInfo*> classes;
  };

  void WriteClass(std::ostringstream& out, const ClassInfo& cls, const Node* children,
                  const std::string& indent) const {
    if (cls.kind == ClassInfo::Kind::Enum) {
      WriteEnum(out, cls, indent);
      return;
    }
    std::string in = indent + "  ";
    out << indent << "interface " << cls.name;
    if (cls.baseType != typeid(void)) {
      if (const ClassInfo* base = r_.Find(cls.baseType)) out << " extends host." << base->path;
    }
    out << " {\n";
    InstanceMembers(out, cls, in);
    out << indent << "}\n";
    // A constructable class is a value with construct signatures. Classes nested in it are
    // types in its namespace and values among its members (a namespace holding values merges
    // only with a function, which cannot have construct signatures).
    if (!cls.constructors.empty() && (children == nullptr || OnlyClasses(*children))) {
      out << indent << "const " << cls.name << ": ";
      ValueType(out, cls, children, indent);
      out << ";\n";
      if (children != nullptr) {
        out << indent << "namespace " << cls.name << " {\n";
        for (const ClassInfo* child : children->classes) {
          out << in << "interface " << child->name;
          if (child->baseType != typeid(void)) {
            if (const ClassInfo* base = r_.Find(child->baseType)) out << " extends host." << base->path;
          }
          out << " {\n";
          InstanceMembers(out, *child, in + "  ");
          out << in << "}\n";
        }
        out << indent << "}\n";
      }
      return;
    }
    out << indent << "/** Reached for its statics and for instanceof; not called or extended. */\n";
    out << indent << "function " << cls.name << kNoCall << "\n";
    out << indent << "namespace " << cls.name << " {\n";
    out << in << "const prototype: host." << cls.path << ";\n";
    for (const auto& m : cls.members) {
      if (m->isStatic) WriteMember(out, *m, in, true);
    }
    if (children != nullptr) WriteNode(out, *children, in);
    out << indent << "}\n";
  }

  static bool OnlyClasses(const Node& node) {
    if (!node.children.empty()) return false;
    for (const ClassInfo* c : node.classes) {
      if (c->kind == ClassInfo::Kind::Enum) return false;
    }
    return true;
  }

  // The type of a class value: its construct signatures (or a call no script can make), its
  // prototype, its statics and the classes nested in it.
  void ValueType(std::ostringstream& out, const ClassInfo& cls, const Node* children,
                 const std::string& indent) const {
    std::string in = indent + "  ";
    out << "{\n";
    if (cls.constructors.empty()) {
      out << in << kNoCall << "\n";
    } else {
      for (const Signature& s : Signatures(cls.constructors)) {
        Doc(out, in, s.doc);
        // The result of a construct signature is the instance, whatever the binding returns.
        std::string params = s.text.substr(0, s.text.rfind("): ") + 1);
        out << in << "new " << params << ": host." << cls.path << ";\n";
      }
      out << in << "/** Host classes cannot be extended by script classes. */\n";
      out << in << kNoExtends << "\n";
    }
    out << in << "readonly prototype: host." << cls.path << ";\n";
    for (const auto& m : cls.members) {
      if (m->isStatic) WriteMember(out, *m, in, false);
    }
    if (children != nullptr) {
      for (const ClassInfo* child : children->classes) {
        out << in << "readonly " << child->name << ": ";
        ValueType(out, *child, nullptr, in);
        out << ";\n";
      }
    }
    out << indent << "}";
  }

  void WriteNode(std::ostringstream& out, const Node& node, const std::string& indent) const {
    std::set<std::string> merged;
    for (const ClassInfo* cls : node.classes) {
      auto it = node.children.find(cls->name);
      const Node* children =
          it != node.children.end() && cls->kind != ClassInfo::Kind::Enum ? &it->second : nullptr;
      if (children != nullptr) merged.insert(cls->name);
      WriteClass(out, *cls, children, indent);
    }
    for (const auto& [name, child] : node.children) {
      if (merged.count(name)) continue;
      out << indent << "namespace " << name << " {\n";
      WriteNode(out, child, indent + "  ");
      out << indent << "}\n";
    }
  }

 private:
  const ScriptRegistry& r_;
  const DeclarationOptions& options_;
};

// What the engine gives every bundle besides `host` (its built-in modules), declared so that a
// project compiled with `lib: ["es5"]` needs no globals of its own. The forms match the
// standard libraries', so a project that also loads them still compiles.
constexpr const char* kGlobals = R"TS(declare namespace host {
  /** What Promise.allSettled gives for each promise. */
  interface SettledResult<T> {
    status: "fulfilled" | "rejected";
    value?: T;
    reason?: any;
  }
}
/** Calls callback once, after ms milliseconds of real (unscaled) time, in the engine's tick. */
declare function setTimeout(callback: (...args: any[]) => void, ms?: number, ...args: any[]): number;
declare function clearTimeout(id?: number): void;
/** Calls callback every ms milliseconds of real (unscaled) time, in the engine's tick. */
declare function setInterval(callback: (...args: any[]) => void, ms?: number, ...args: any[]): number;
declare function clearInterval(id?: number): void;
/** Writes to the engine log: log, info and debug at info level, warn and error at theirs. */
interface Console {
  log(...data: any[]): void;
  info(...data: any[]): void;
  debug(...data: any[]): void;
  warn(...data: any[]): void;
  error(...data: any[]): void;
}
declare var console: Console;
/** Loads a module: "./x" and "../x" from this module's folder, any other id from the script root. */
declare function require(id: string): any;
declare var module: { exports: any; readonly id: string; loaded: boolean };
declare var exports: any;
declare var __filename: string;
declare var __dirname: string;
/** Promise jobs run in the engine's tick, each frame. */
interface Promise<T> {
  finally(onfinally?: (() => void) | null): Promise<T>;
}
interface PromiseConstructor {
  readonly prototype: Promise<any>;
  new <T>(executor: (resolve: (value: T | PromiseLike<T>) => void, reject: (reason?: any) => void) => void): Promise<T>;
  all<T>(values: readonly (T | PromiseLike<T>)[]): Promise<T[]>;
  race<T>(values: readonly (T | PromiseLike<T>)[]): Promise<T>;
  allSettled<T>(values: readonly (T | PromiseLike<T>)[]): Promise<host.SettledResult<T>[]>;
  resolve(): Promise<void>;
  resolve<T>(value: T | PromiseLike<T>): Promise<T>;
  reject<T = never>(reason?: any): Promise<T>;
}
declare var Promise: PromiseConstructor;
)TS";

}  // namespace

std::string Declarations(const ScriptRegistry& registry, const DeclarationOptions& options) {
  std::vector<const ClassInfo*> classes;
  for (const auto& cls : registry.Classes()) classes.push_back(cls.get());
  std::sort(classes.begin(), classes.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->path < b->path; });
  Writer::Node root;
  for (const ClassInfo* cls : classes) {
    Writer::Node* node = &root;
    size_t start = 0;
    for (size_t dot; (dot = cls->path.find('.', start)) != std::string::npos; start = dot + 1) {
      node = &node->children[cls->path.substr(start, dot - start)];
    }
    node->classes.push_back(cls);
  }
  DeclarationOptions sorted = options;
  std::sort(sorted.componentTypes.begin(), sorted.componentTypes.end());
  Writer writer(registry, sorted);
  std::ostringstream out;
  out << "// The host's script API, generated by `roadnest dts`; do not edit.\n";
  out << "declare namespace host {\n";
  writer.WriteNode(out, root, "  ");
  out << "}\n";
  out << kGlobals;
  return out.str();
}

}  // namespace Engine::Script
