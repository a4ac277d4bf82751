// How a row class of a db/ table declares which column feeds which of its fields: one static list
// of {column, member} entries per row class (including the fields it inherits), and the
// conversion of a cell to each supported field kind. Built once; read-only afterwards.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Cell conversions. Each returns false (and leaves the target alone) when the cell does not hold
// a value of that kind.
bool ParseCell(std::string_view cell, int32_t& value);  // optional sign, decimal digits
bool ParseCell(std::string_view cell, int64_t& value);
bool ParseCell(std::string_view cell, bool& value);     // True/False in any case, or a number
bool ParseCell(std::string_view cell, double& value);   // decimal text, '.' as separator
bool ParseCell(std::string_view cell, float& value);
bool ParseCell(std::string_view cell, std::string& value);  // taken unchanged

// One bound column of row class T: the column number and the conversion into its field.
template <class T>
struct TColumn {
  int Column = -1;
  std::function<bool(T& row, std::string_view cell)> Store;
};

template <class T>
using TColumnList = std::vector<TColumn<T>>;

template <class M>
concept CellKind = requires(std::string_view cell, M& value) {
  { ParseCell(cell, value) } -> std::same_as<bool>;
};

// Binds `column` to a field of T (or of a base of T). Only the field kinds ParseCell knows can be
// bound; any other kind is refused at compile time.
template <class T, class M>
  requires CellKind<M>
TColumn<T> Bind(int column, M T::*member) {
  return {column, [member](T& row, std::string_view cell) { return ParseCell(cell, row.*member); }};
}

// The columns of Base (as returned by Base::Columns()) followed by the derived class's own.
template <class T, class Base>
  requires std::derived_from<T, Base>
TColumnList<T> WithBaseColumns(std::initializer_list<TColumn<T>> own) {
  TColumnList<T> list;
  for (const TColumn<Base>& c : Base::Columns()) {
    list.push_back({c.Column, [store = c.Store](T& row, std::string_view cell) {
                      return store(static_cast<Base&>(row), cell);
                    }});
  }
  list.insert(list.end(), own.begin(), own.end());
  return list;
}

// A row class declares its columns with a static `Columns()` returning a TColumnList of itself.
template <class T>
concept TableRow = std::default_initializable<T> && requires {
  { T::Columns() } -> std::convertible_to<const TColumnList<T>&>;
};
