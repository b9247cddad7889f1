#pragma once
// Random picks and shuffles of collections, from the engine's global generator (engine::Random),
// so a run with a fixed seed replays them.
//
//   Array_Random::Random(array)   List_Random::Random(list)   IEnumerable_Random::Random(range)
//       the element at a uniform index in [0, count); std::out_of_range when empty
//   Array_Shuffle::Shuffle(array) List_Shuffle::Shuffle(list)
//       in place: for i from count − 1 down to 1, swap element i with one at a uniform index in
//       [0, i − 1], never with itself, so with two or more elements every element moves
//   IEnumerable_Shuffle::Shuffle(range)
//       a new vector ordered by a key drawn per element from a freshly seeded generator

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Orvane {

namespace detail {
[[noreturn]] inline void EmptyCollection(const char* what) {
  throw std::out_of_range(std::string(what) + ": the collection is empty");
}

template <class Container>
void ShuffleInPlace(Container& items) {
  using std::swap;
  const auto count = static_cast<int>(std::size(items));
  for (int i = count - 1; i >= 1; --i) {
    const int j = engine::Random::Range(0, i);  // [0, i − 1]
    swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
  }
}
}  // namespace detail

namespace Array_Random {
/// A uniformly picked element; std::out_of_range when empty.
template <class T, std::size_t N>
T& Random(std::array<T, N>& array) {
  if constexpr (N == 0) detail::EmptyCollection("Array_Random::Random");
  return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}
template <class T, std::size_t N>
T& Random(T (&array)[N]) {
  return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}
}  // namespace Array_Random

namespace List_Random {
/// A uniformly picked element; std::out_of_range when empty.
template <class T, class A>
T& Random(std::vector<T, A>& list) {
  if (list.empty()) detail::EmptyCollection("List_Random::Random");
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
template <class T, class A>
const T& Random(const std::vector<T, A>& list) {
  if (list.empty()) detail::EmptyCollection("List_Random::Random");
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace List_Random

namespace IEnumerable_Random {
/// A uniformly picked element of any forward range, by value; std::out_of_range when empty.
template <std::ranges::forward_range R>
auto Random(R&& range) -> std::ranges::range_value_t<R> {
  const auto count = static_cast<int>(std::ranges::distance(range));
  if (count == 0) detail::EmptyCollection("IEnumerable_Random::Random");
  auto it = std::ranges::begin(range);
  std::ranges::advance(it, engine::Random::Range(0, count));
  return *it;
}
}  // namespace IEnumerable_Random

namespace Array_Shuffle {
template <class T, std::size_t N>
void Shuffle(std::array<T, N>& array) {
  detail::ShuffleInPlace(array);
}
template <class T, std::size_t N>
void Shuffle(T (&array)[N]) {
  detail::ShuffleInPlace(array);
}
}  // namespace Array_Shuffle

namespace List_Shuffle {
template <class T, class A>
void Shuffle(std::vector<T, A>& list) {
  detail::ShuffleInPlace(list);
}
}  // namespace List_Shuffle

namespace IEnumerable_Shuffle {
/// A new vector of the range's elements ordered by a key drawn for each from a generator seeded
/// afresh (not the engine's: this order does not replay with the run's seed).
template <std::ranges::input_range R>
auto Shuffle(R&& range) -> std::vector<std::ranges::range_value_t<R>> {
  using T = std::ranges::range_value_t<R>;
  std::mt19937 generator(std::random_device{}());
  std::vector<std::pair<std::uint32_t, T>> keyed;
  for (auto&& element : range) keyed.emplace_back(static_cast<std::uint32_t>(generator()), element);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(keyed.size());
  for (auto& entry : keyed) out.push_back(std::move(entry.second));
  return out;
}
}  // namespace IEnumerable_Shuffle

}  // namespace Orvane
