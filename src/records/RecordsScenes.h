#pragma once
#include <memory>

class ViewController;
class snmRecordModel;
class snmRecordsViewController;

/// The record screens as other screens open them. Main thread only.
namespace RecordsScenes {

/// The records list (pushed by the main screen).
ViewController* makeRecordsScreen();
/// The detail screen of `record`, renames stored through `list`.
ViewController* makeDetailScreen(std::shared_ptr<snmRecordModel> record, snmRecordsViewController* list);
/// The heat map of record places.
ViewController* makeHeatMapScreen();

}  // namespace RecordsScenes
