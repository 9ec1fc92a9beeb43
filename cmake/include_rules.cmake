# What each folder may include of the project's own headers: the layers of the architecture.
# A folder always sees its own headers; an entry is a folder or a single header. The tests and
# the benchmarks may include anything.
#
#   cmake -DSOURCE_DIR=<tree> -P cmake/include_rules.cmake   fails naming every forbidden include
#
# The configuration runs the same check (include_rules_check), so a build never starts on a tree
# that breaks a rule.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(INCLUDE_RULES
  "host:"
  "text_rules:host"
  "file_rules:host"
  # The plug-in sees the boundary, the text rules and its own parts.
  "report:host text_rules"
  "writer:host text_rules file_rules report"
  "consumer:host text_rules file_rules report writer"
  # The export plug-in sees what the text plug-in sees of the boundary and shares TWriter, the
  # report file and its failures, and the text layout's separators.
  "json_export:host text_rules file_rules report writer/writer.h writer/report_file.h writer/report_failure.h writer/layout.h writer/collection_groups.h"
  # The stand-ins. The report library builds the records and calls TWriter, both of which the
  # plug-in declares, and walks the reports' content.
  "platform/nxacore:host text_rules"
  "platform/report:host text_rules platform/nxacore report writer/writer.h inventory_report"
  # The program.
  "inventory_report:host text_rules report/report_parameters.h"
  "collector:host text_rules platform/nxacore"
  "namespace_model:host text_rules platform/nxacore collector inventory_report/change_record_names.h inventory_report/fleet_record_names.h inventory_report/attention_condition.h inventory_report/fleet_machines.h inventory_report/fleet_machine_source.h"
  "cli:host text_rules file_rules platform/nxacore collector namespace_model")

# Sets <out> to the list of "FILE includes HEADER" breaches under source_dir.
function(include_rule_breaches source_dir out)
  set(breaches "")
  foreach(rule IN LISTS INCLUDE_RULES)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(LENGTH parts count)
    set(allowed "")
    if(count GREATER 1)
      list(GET parts 1 allowed_text)
      string(REPLACE " " ";" allowed "${allowed_text}")
    endif()
    list(APPEND allowed ${folder})
    file(GLOB_RECURSE sources RELATIVE ${source_dir} ${source_dir}/${folder}/*.h ${source_dir}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${source_dir}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        # A header named without a folder is the including file's neighbour.
        if(NOT header MATCHES "/")
          continue()
        endif()
        set(permitted FALSE)
        foreach(entry IN LISTS allowed)
          if(header STREQUAL entry OR header MATCHES "^${entry}/")
            set(permitted TRUE)
          endif()
        endforeach()
        if(NOT permitted)
          list(APPEND breaches "${source} includes ${header}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${breaches}" PARENT_SCOPE)
endfunction()

function(include_rules_check source_dir)
  include_rule_breaches(${source_dir} breaches)
  if(breaches)
    list(JOIN breaches "\n  " text)
    message(FATAL_ERROR "includes that the layers forbid (cmake/include_rules.cmake):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_DIR)
  include_rules_check(${SOURCE_DIR})
endif()
