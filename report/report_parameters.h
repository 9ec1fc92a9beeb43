// The records that describe a generic table report: TReportParameters and the records nested in
// it. They cross every boundary by value and are copied deeply; a copy shares nothing.
//
// The special members marked "plug-in" are defined in this folder and exported by the plug-in;
// the other members belong to the report library. What each field carries is in docs/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/visibility.h"

class HOST_API TReportParameters {
 public:
  // One column of a class section: which property it shows and how.
  class HOST_API TReportProperty {
   public:
    enum ArrayValueSeparator : std::int32_t {
      SeparatorLineBreak = 0,
      SeparatorComma = 1,
      SeparatorSpace = 2,
      SeparatorDash = 3,
    };

    TEXT_API TReportProperty();  // plug-in: six empty texts, separator 0, flag false
    TEXT_API TReportProperty(const TReportProperty& other);             // plug-in
    TEXT_API TReportProperty& operator=(const TReportProperty& other);  // plug-in
    TEXT_API ~TReportProperty();                                        // plug-in

    // Accessors (report library).
    std::string GetProperty();
    std::string GetColumnWidth();
    std::string GetLabel();
    bool HasAssociationTarget();
    std::string GetAssociationTarget();
    std::string GetAssociationClass();
    bool HasSecondaryAssociationTarget();
    std::string GetSecondaryAssociationTarget();
    ArrayValueSeparator GetArrayValueSeparator();

    std::string propertyName;
    std::string columnWidth;  // percent text, for example "30"
    std::string label;        // header label; empty for the declaration's display name
    std::string associationClass;
    std::string associationTarget;
    std::string secondaryAssociationTarget;
    ArrayValueSeparator separator;
    bool flag;  // the report may sort by this column
  };

  // The ordering of the instances of a class section.
  class HOST_API TInstanceSorter {
   public:
    class HOST_API TSortKey {
     public:
      TSortKey();  // report library
      // The plug-in's, used by the sorter's members inside it; not exported (libtext.so's
      // exports.map): nothing outside the plug-in calls them.
      TEXT_API TSortKey(const TSortKey& other);
      TEXT_API TSortKey& operator=(const TSortKey& other);
      TEXT_API ~TSortKey();

      std::string key;
      bool flag1;
      bool flag2;
    };

    TEXT_API TInstanceSorter();                                         // plug-in
    TEXT_API TInstanceSorter(const TInstanceSorter& other);             // plug-in
    TEXT_API TInstanceSorter& operator=(const TInstanceSorter& other);  // plug-in
    TEXT_API ~TInstanceSorter();                                        // plug-in

    std::vector<TSortKey> keys;
  };

  // One class section of a report, with its columns, its sorter and its nested sections.
  class HOST_API TReportClass {
   public:
    TReportClass();  // report library
    TEXT_API TReportClass(const TReportClass& other);             // plug-in
    TEXT_API TReportClass& operator=(const TReportClass& other);  // plug-in
    TEXT_API ~TReportClass();                                     // plug-in

    std::string text1;
    std::string text2;
    bool flag1;
    bool flag2;
    std::string text3;
    std::int32_t number1;
    std::string text4;
    std::vector<TReportProperty> properties;
    std::string text5;
    bool flag3;
    std::string text6;
    std::string text7;
    std::string text8;
    std::string text9;
    bool flag4;
    TInstanceSorter sorter;
    bool flag5;
    std::vector<TReportClass> nestedClasses;
    std::int32_t number2;
  };

  TReportParameters();  // report library
  TEXT_API TReportParameters(const TReportParameters& other);             // plug-in
  TEXT_API TReportParameters& operator=(const TReportParameters& other);  // plug-in
  TEXT_API ~TReportParameters();                                          // plug-in

  // A whole percent from a text such as "30" or " 30 % " (report library). Any other text logs
  // "Report: invalid percent 'TEXT'" and throws TNXAException with status code 22.
  static std::int32_t ConvertPercent(std::string text);

  bool flag1;
  std::string text1;
  std::string text2;
  std::vector<TReportClass> classes;
  bool flag2;
};
