// The look-up shared by the tables keyed by something other than an item type (fields, episodes,
// monsters): the first row whose key equals the one asked for, in file order, or -1.
// Pure functions over a table's rows; no state.
#pragma once

#include <memory>
#include <vector>

template <class Row, class Key>
int IndexOfKey(const std::vector<std::unique_ptr<Row>>& rows, Key Row::*member, Key key) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if ((*rows[i]).*member == key) return int(i);
  }
  return -1;
}

template <class Row, class Key>
const Row* FindByKey(const std::vector<std::unique_ptr<Row>>& rows, Key Row::*member, Key key) {
  int i = IndexOfKey(rows, member, key);
  return i < 0 ? nullptr : rows[size_t(i)].get();
}
