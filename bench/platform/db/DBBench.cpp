// Speed of the data-set layer on 100,000 records of 50 fields: append, scroll, filter and locate,
// each beside the same work on a plain std::vector of rows (the floor), in alternating rounds.
#include <cstdio>
#include <vector>

#include "bench/Rondas.h"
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
// Field order follows this table: integers take indexes 0–9, strings 10–29, floats 30–39, Booleans
// 40–44 and dates 45–49. That is why row[3] is Entero3, row[10] is Texto0 and row[40] is Logico0
// in the vector side.
const Column kColumns[] = {
    {"Entero", ftInteger, 10, 0}, {"Texto", ftString, 20, 40}, {"Real", ftFloat, 10, 0},
    {"Logico", ftBoolean, 5, 0},  {"Fecha", ftDate, 5, 0},
};

// Values depend only on record and column, so both sides hold the same data. Filter example:
// Entero3 = 7 needs (r + 3) % 1000 == 7, so r % 1000 == 4. Such r is even, which makes Logico0 ((r
// + 40) % 2 == 0) true. That gives 100 matches in 100,000 records. Dates fall through to the
// default.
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

// One entry per field in kColumns order, 50 in all, so types[c] matches the data set's field c.
std::vector<TFieldType> Types() {
  std::vector<TFieldType> types;
  for (const Column& column : kColumns)
    for (int i = 0; i < column.count; ++i) types.push_back(column.type);
  return types;
}

// Each work's times over the rounds, on each side.
struct Work {
  const char* name;
  // Divisor for the rate: records over median seconds. For locate it is the nominal kRecords ×
  // kLocates = 20,000,000.
  double records;  // per round
  std::vector<double> dataSet, vector;
};

void Print(const Work& w) {
  const bch::Resumen ours = bch::resumir(w.dataSet), floor = bch::resumir(w.vector);
  std::printf("%s: %.0f records per second (data set), %.0f (std::vector)\n", w.name,
              w.records / ours.mediana, w.records / floor.mediana);
  bch::imprimirLados("data set", ours, "vector", floor, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bch::rondasPedidas(argc, argv, 5, "uso: bench_db [--rondas N]");
  const std::vector<TFieldType> types = Types();
  Work append{"append", kRecords, {}, {}}, scroll{"scroll", kRecords, {}, {}},
      filter{"filter", kRecords, {}, {}}, locate{"locate", double(kRecords) * kLocates, {}, {}};
  // These results feed the check line printed at the end, so every timed loop produces an output.
  qint64 sum = 0;
  int visible = 0, found = 0;
  size_t matching = 0;
  for (int round = 0; round < rounds; ++round) {
    // A new data set and a new rows vector each round, so append always starts empty and every
    // round works on kRecords records.
    TDataSet ds;
    for (const Column& column : kColumns)
      for (int i = 0; i < column.count; ++i)
        ds.FieldDefs().Add(QStringLiteral("%1%2").arg(column.prefix).arg(i), column.type,
                           column.size);
    ds.Open();
    std::vector<std::vector<QVariant>> rows;

    append.dataSet.push_back(bch::segundos([&] {
      for (int r = 0; r < kRecords; ++r) {
        ds.Append();
        for (int c = 0; c < ds.FieldCount(); ++c)
          ds.Fields(c)->SetAsVariant(ValueFor(types[c], r, c));
        ds.Post();
      }
    }));
    append.vector.push_back(bch::segundos([&] {
      for (int r = 0; r < kRecords; ++r) {
        std::vector<QVariant> row(types.size());
        for (size_t c = 0; c < types.size(); ++c)
          row[c] = ValueFor(types[c], r, static_cast<int>(c));
        rows.push_back(std::move(row));
      }
    }));

    scroll.dataSet.push_back(bch::segundos([&] {
      TField* entero = ds.Fields(0);
      // Field 0 is Entero0. It is fetched once outside the loop, and each Next then reads it for
      // the current record.
      for (ds.First(); !ds.Eof(); ds.Next()) sum += entero->AsInteger();
    }));
    scroll.vector.push_back(bch::segundos([&] {
      for (const auto& row : rows) sum += row[0].toInt();
    }));

    filter.dataSet.push_back(bch::segundos([&] {
      ds.SetFilter(QStringLiteral("Entero3 = 7 AND Logico0 = True"));
      ds.SetFiltered(true);
      visible = ds.RecordCount();
    }));
    filter.vector.push_back(bch::segundos([&] {
      std::vector<const std::vector<QVariant>*> hits;
      for (const auto& row : rows)
        if (row[3].toInt() == 7 && row[40].toBool()) hits.push_back(&row);
      matching = hits.size();
    }));
    // Filtering is switched off so that locate searches all records.
    ds.SetFiltered(false);

    // Each search looks for a key near the end, so it passes over most of the records.
    const QString key = QStringLiteral("Texto%1").arg(0);
    locate.dataSet.push_back(bch::segundos([&] {
      for (int i = 0; i < kLocates; ++i)
        found += ds.Locate(key, QStringLiteral("Texto %1-10").arg(kRecords - 1 - i), {}) ? 1 : 0;
    }));
    // Field 10 of record r holds "Texto r-10". The searches look for records 99,999 down to
    // 99,800, so each scan reaches near the end of the rows.
    locate.vector.push_back(bch::segundos([&] {
      for (int i = 0; i < kLocates; ++i) {
        const QString wanted = QStringLiteral("Texto %1-10").arg(kRecords - 1 - i);
        for (const auto& row : rows)
          if (row[10].toString() == wanted) {
            ++found;
            break;
          }
      }
    }));
  }

  std::printf(
      "%d records of %zu fields, %d alternating rounds (no database: the floor is a plain "
      "std::vector of rows; locate counts records passed over)\n",
      kRecords, types.size(), rounds);
  // Printed in the order the works run within each round.
  for (const Work* w : {&append, &scroll, &filter, &locate}) Print(*w);
  std::printf("(check: %lld %d %zu %d)\n", static_cast<long long>(sum), visible, matching, found);
  return 0;
}
