// TStrings, a list of strings with an update bracket and a change notification, and
// TStringList, the plain list that stores them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class TStrings {
 public:
  TStrings() = default;
  virtual ~TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  virtual int Count() const = 0;
  // Throws std::out_of_range for an index outside 0 … Count() − 1.
  virtual const std::string& Get(int index) const = 0;
  virtual void Put(int index, std::string s) = 0;
  virtual void Insert(int index, std::string s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  const std::string& operator[](int index) const { return Get(index); }
  // Appends and returns the new line's index.
  int Add(std::string s);
  // The index of the first line equal to s, or −1.
  int IndexOf(std::string_view s) const;

  // Between BeginUpdate and the matching EndUpdate, changes are gathered and reported
  // once, by the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  std::function<void(TStrings& Sender)> OnChange;

 protected:
  // Called by the list after every change.
  void Changed();

 private:
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
};

class TStringList : public TStrings {
 public:
  int Count() const override { return int(FItems.size()); }
  const std::string& Get(int index) const override;
  void Put(int index, std::string s) override;
  void Insert(int index, std::string s) override;
  void Delete(int index) override;
  void Clear() override;

 private:
  void Check(int index, int limit) const;
  std::vector<std::string> FItems;
};

// Holds a list in an update bracket for one scope, also when the scope is left by an
// exception.
class TStringsUpdate {
 public:
  explicit TStringsUpdate(TStrings& strings) : FStrings(strings) { FStrings.BeginUpdate(); }
  ~TStringsUpdate() { FStrings.EndUpdate(); }
  TStringsUpdate(const TStringsUpdate&) = delete;
  TStringsUpdate& operator=(const TStringsUpdate&) = delete;

 private:
  TStrings& FStrings;
};

}  // namespace vx
