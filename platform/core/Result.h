// What an edge of the program hands back (a content loader, a preferences store, a
// window or a renderer): either its value or one message saying why there is none,
// worded for the player or the log as it stands. Nothing half-made escapes a failure.
//
//   Result<std::unique_ptr<Window>> Open(...);   return Fail("no display: " + why);
//   Result<void> Load(...);                      return {};  // success
//
// Asking a failed result for its value, or a good one for its error, is a fault of the
// caller and asserts (it never throws, so a destructor may ask).
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace qb {

// Most failures only need telling; a caller that must act differently on one (a second
// game on the same data folder, or bad content, leaves with its own exit status) asks
// for its kind.
enum class FailureKind { Other, InUse, BadContent };

// The error half, so that a Result<std::string> can tell a value from a message.
struct Failure {
  std::string message;
  FailureKind kind = FailureKind::Other;
};

inline Failure Fail(std::string message, FailureKind kind = FailureKind::Other) { return Failure{std::move(message), kind}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : _state(std::in_place_index<1>, std::move(failure)) {}

  bool Ok() const { return _state.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& Value() & {
    assert(Ok() && "Result: the value of a failed result");
    return *std::get_if<0>(&_state);
  }
  const T& Value() const& {
    assert(Ok() && "Result: the value of a failed result");
    return *std::get_if<0>(&_state);
  }
  T&& Value() && {
    assert(Ok() && "Result: the value of a failed result");
    return std::move(*std::get_if<0>(&_state));
  }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }

  const std::string& Error() const {
    assert(!Ok() && "Result: the error of a good result");
    return std::get_if<1>(&_state)->message;
  }
  // False for a good result, so it may be asked of any.
  bool FailedWith(FailureKind kind) const { return !Ok() && std::get_if<1>(&_state)->kind == kind; }

 private:
  std::variant<T, Failure> _state;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : _failure(std::move(failure)) {}

  bool Ok() const { return !_failure.has_value(); }
  explicit operator bool() const { return Ok(); }

  const std::string& Error() const {
    assert(!Ok() && "Result: the error of a good result");
    return _failure->message;
  }
  bool FailedWith(FailureKind kind) const { return !Ok() && _failure->kind == kind; }

 private:
  std::optional<Failure> _failure;
};

}  // namespace qb
