/*
 * Swaps a downloaded script folder in by two renames, with the previous folder parked in between,
 * so an interrupted swap can be settled on the next run. The digest decides whether the staged
 * folder is installed or deleted, and the parked folder is dealt with afterwards in both cases.
 */
#include "host/staged_bundle.h"

#include <algorithm>
#include <cctype>

#include "persistence/orvo_crypto.h"
#include "platform/engine/log.h"

namespace Template {

namespace fs = std::filesystem;
using Engine::Log;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool StagedMatches(const fs::path& staged, const std::string& expectedMd5) {
  std::error_code ec;
  const fs::path bundle = staged / "bundle.js";
  // Without a stored digest nothing can match, so the staged folder is dropped.
  if (expectedMd5.empty() || !fs::is_regular_file(bundle, ec)) return false;
  try {
    return Lower(Orvo::OrvoCrypto::MD5FromFilePath(bundle.string())) == Lower(expectedMd5);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void InstallStagedBundle(const fs::path& persistentData, const std::string& expectedMd5) {
  const fs::path current = persistentData / "typescript";
  const fs::path staged = persistentData / "typescript.staged";
  const fs::path old = persistentData / "typescript.old";
  std::error_code ec;
  try {
    if (fs::exists(staged, ec)) {
      if (StagedMatches(staged, expectedMd5)) {
        if (fs::exists(current, ec)) {
          // A leftover parked folder must go first, since a directory cannot be renamed onto one
          // that has content.
          fs::remove_all(old);
          fs::rename(current, old);
        }
        fs::rename(staged, current);
        Log::Info("The downloaded script bundle is installed");
      } else {
        fs::remove_all(staged);
        Log::Error("The staged script bundle does not have the stored MD5 and is dropped: " +
                   staged.string());
      }
    }
    // Left by this swap or by one that a kill interrupted.
    if (fs::exists(old, ec)) {
      if (fs::exists(current, ec)) {
        fs::remove_all(old);
      } else {
        // Without a current folder the parked one is the last usable bundle.
        fs::rename(old, current);
      }
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("The downloaded script bundle cannot be installed: ") + e.what());
  }
}

}  // namespace Template
