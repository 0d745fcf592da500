// Speed of the data-set layer on 100,000 records of 50 fields: append, scroll, filter and locate,
// each beside the same work on a plain std::vector of rows (the floor).
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "platform/db/DB.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kLocates = 200;

// 50 fields: 10 integers, 20 strings, 10 floats, 5 Booleans, 5 dates.
struct Column {
  const char* prefix;
  TFieldType type;
  int count;
  int size;
};
const Column kColumns[] = {
    {"Entero", ftInteger, 10, 0}, {"Texto", ftString, 20, 40}, {"Real", ftFloat, 10, 0},
    {"Logico", ftBoolean, 5, 0},  {"Fecha", ftDate, 5, 0},
};

QVariant ValueFor(TFieldType type, int record, int column) {
  switch (type) {
    case ftInteger:
      return (record + column) % 1000;
    case ftString:
      return QStringLiteral("Texto %1-%2").arg(record).arg(column);
    case ftFloat:
      return record * 0.5 + column;
    case ftBoolean:
      return (record + column) % 2 == 0;
    default:
      return QDate(2000, 1, 1).addDays(record % 3650);
  }
}

std::vector<TFieldType> Types() {
  std::vector<TFieldType> types;
  for (const Column& column : kColumns)
    for (int i = 0; i < column.count; ++i) types.push_back(column.type);
  return types;
}

struct Result {
  const char* work;
  double records;
  qint64 dataSetNs;
  qint64 vectorNs;
};

void Print(const Result& r) {
  const auto rate = [&](qint64 ns) { return ns > 0 ? r.records * 1e9 / ns : 0.0; };
  std::printf("%-8s %14.0f %14.0f %8.1fx\n", r.work, rate(r.dataSetNs), rate(r.vectorNs),
              r.vectorNs > 0 ? double(r.dataSetNs) / r.vectorNs : 0.0);
}

}  // namespace

int main() {
  const std::vector<TFieldType> types = Types();
  TDataSet ds;
  for (const Column& column : kColumns)
    for (int i = 0; i < column.count; ++i)
      ds.FieldDefs().Add(QStringLiteral("%1%2").arg(column.prefix).arg(i), column.type,
                         column.size);
  ds.Open();
  std::vector<std::vector<QVariant>> rows;
  QElapsedTimer timer;
  std::vector<Result> results;

  timer.start();
  for (int r = 0; r < kRecords; ++r) {
    ds.Append();
    for (int c = 0; c < ds.FieldCount(); ++c) ds.Fields(c)->SetAsVariant(ValueFor(types[c], r, c));
    ds.Post();
  }
  const qint64 appendDs = timer.nsecsElapsed();
  timer.restart();
  for (int r = 0; r < kRecords; ++r) {
    std::vector<QVariant> row(types.size());
    for (size_t c = 0; c < types.size(); ++c) row[c] = ValueFor(types[c], r, static_cast<int>(c));
    rows.push_back(std::move(row));
  }
  results.push_back({"append", kRecords, appendDs, timer.nsecsElapsed()});

  qint64 sum = 0;
  timer.restart();
  TField* entero = ds.Fields(0);
  for (ds.First(); !ds.Eof(); ds.Next()) sum += entero->AsInteger();
  const qint64 scrollDs = timer.nsecsElapsed();
  timer.restart();
  for (const auto& row : rows) sum += row[0].toInt();
  results.push_back({"scroll", kRecords, scrollDs, timer.nsecsElapsed()});

  timer.restart();
  ds.SetFilter(QStringLiteral("Entero3 = 7 AND Logico0 = True"));
  ds.SetFiltered(true);
  const int visible = ds.RecordCount();
  const qint64 filterDs = timer.nsecsElapsed();
  timer.restart();
  std::vector<const std::vector<QVariant>*> matching;
  for (const auto& row : rows)
    if (row[3].toInt() == 7 && row[40].toBool()) matching.push_back(&row);
  results.push_back({"filter", kRecords, filterDs, timer.nsecsElapsed()});
  ds.SetFiltered(false);

  // Each search looks for a key near the end, so it passes over most of the records.
  const QString key = QStringLiteral("Texto%1").arg(0);
  timer.restart();
  int found = 0;
  for (int i = 0; i < kLocates; ++i)
    found += ds.Locate(key, QStringLiteral("Texto %1-10").arg(kRecords - 1 - i), {}) ? 1 : 0;
  const qint64 locateDs = timer.nsecsElapsed();
  timer.restart();
  for (int i = 0; i < kLocates; ++i) {
    const QString wanted = QStringLiteral("Texto %1-10").arg(kRecords - 1 - i);
    for (const auto& row : rows)
      if (row[10].toString() == wanted) {
        ++found;
        break;
      }
  }
  results.push_back({"locate", double(kRecords) * kLocates, locateDs, timer.nsecsElapsed()});

  std::printf("%d records of %zu fields (records per second; locate counts records passed over)\n",
              kRecords, types.size());
  std::printf("%-8s %14s %14s %9s\n", "work", "data set", "std::vector", "ratio");
  for (const Result& r : results) Print(r);
  std::printf("(check: %lld %d %zu %d)\n", static_cast<long long>(sum), visible, matching.size(),
              found);
  return 0;
}
