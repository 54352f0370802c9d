// The project's exception hierarchy: malformed data and misuse by a caller raise one of
// these with the offending value in the message. Scripts see them as an Error.
#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that does not have the expected form: Base64, numbers, dates, cipher text.
class FormatError : public HostError {
 public:
  using HostError::HostError;
};

// A cipher could not be set up or the cipher text does not decrypt.
class CipherError : public HostError {
 public:
  using HostError::HostError;
};

// An argument outside what the call accepts.
class ArgumentError : public HostError {
 public:
  using HostError::HostError;
};

// A call that the object's state does not allow (a table not loaded, an unsupported mode).
class InvalidOperationError : public HostError {
 public:
  using HostError::HostError;
};

// An input/output failure: a file that cannot be written or read.
class IOError : public HostError {
 public:
  using HostError::HostError;
};

}  // namespace Engine
