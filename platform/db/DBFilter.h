// DBFilter.h — filter expressions of data sets, parsed once and evaluated per record.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TDataSet;
class TField;

class TFilterExpression {
 public:
  // Reads the field's value in the record being tested.
  using FieldReader = std::function<QVariant(const TField*)>;

  // Parses the text against the data set's fields; EDatabaseError names the fault.
  TFilterExpression(const QString& text, const TDataSet& dataSet);
  ~TFilterExpression();
  bool Matches(const FieldReader& read, bool caseInsensitive) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};
