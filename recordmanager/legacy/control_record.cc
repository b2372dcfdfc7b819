/*
 * Parses and checks the file control record of a DOS record-manager file into a ControlRecord.
 * readControlRecord picks the format from the first four bytes, reads the page size, chooses the
 * active control page for 6.x, checks the version, then reads the lengths and finally the key
 * descriptors. Each failed check throws through refuseDamaged or refuseUnsupported, and each read
 * goes through FileBytes, so a short file also throws. The order matters: offset must be set
 * before any read relative to it, and recordLength before segments are checked against it.
 */
#include "recordmanager/legacy/control_record.h"

#include <cstdio>
#include <string>

#include "recordmanager/legacy/file_problem.h"

namespace pf::recordmanager::legacy {

namespace {

// The format's published limits: pages of 512 to 4096 bytes in steps of
// 512 (every version before 9.0, so both formats read here), a key of at
// most 255 bytes, and at most 24 key segments in a file before version 6;
// from 6.0 the number depends on the page size, 119 for 4096-byte pages.
constexpr std::uint64_t kMinimumPageSize = 512;
constexpr std::uint64_t kMaximumPageSize = 4096;
constexpr std::size_t kMaximumKeyLength = 255;
constexpr std::size_t kOlderMaximumSegments = 24;
constexpr std::size_t kVersion6MaximumSegments = 119;
constexpr std::uint64_t kSegmentDescriptorSize = 30;
// In the older format the segment descriptors start at this fixed offset in page 0 and run on, key
// after key.
constexpr std::uint64_t kOlderFirstSegment = 0x110;
// The major version is in the high byte, so 0700h is 7.0 and every 6.x version lies below it.
constexpr std::uint16_t kFirstUnreadVersion = 0x0700;
constexpr std::uint16_t kFlagsVariable = 0x0001;
constexpr std::uint16_t kFlagsCompressed = 0x0008;

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04Xh", value);
  return text;
}

// The 6.x file has two FCR pages; the one with the larger usage count is
// the one the record manager wrote last.
std::uint64_t activeVersion6Page(const FileBytes& file, std::uint32_t pageSize) {
  if (!file.contains(pageSize, pageSize)) refuseDamaged("the second control record is missing");
  std::uint32_t first = file.le32(4), second = file.le32(pageSize + 4);
  std::uint64_t active = second > first ? pageSize : 0;
  // On a tie, the first page is used when its word at 0Ah is zero, otherwise the second. Either
  // way the chosen page must have zero there, or the file is refused.
  if (first == second) active = file.le16(0x0A) == 0 ? 0 : pageSize;
  if (file.le16(active + 0x0A) != 0) refuseDamaged("the active control record is not usable");
  return active;
}

std::uint32_t readPageSize(const FileBytes& file) {
  if (file.size() < kMinimumPageSize) {
    refuseUnsupported("the file is too short to hold a control record");
  }
  std::uint32_t pageSize = file.le16(0x08);
  // For example, 1024 is accepted, 1000 fails the step check, and 0 and 8192 fail the range check.
  if (pageSize < kMinimumPageSize || pageSize > kMaximumPageSize ||
      pageSize % kMinimumPageSize != 0) {
    // Most often not an original file at all: a file whose first page was
    // zeroed, or one of ours whose header was overwritten.
    std::string_view start = file.bytes(0, kMinimumPageSize);
    std::string what = start.find_first_not_of('\0') == start.npos
                           ? "its first 512 bytes are all zero"
                           : "its header gives a page size of " + std::to_string(pageSize) +
                                 " where an original record file has 512 to 4096 in steps of 512";
    refuseUnsupported(
        "the file is neither a record file of this suite nor an original one, or "
        "its header is damaged: " +
        what);
  }
  if (!file.contains(0, pageSize)) refuseDamaged("the file ends inside its control record");
  return pageSize;
}

void checkVersion(const ControlRecord& controlRecord) {
  // For example, 0510h gives major 5 and is accepted for the older format. Under the 6.x
  // signature, 0700h and above are refused as too new before the major check runs.
  unsigned major = controlRecord.version >> 8;
  if (controlRecord.format == Format::kOlder && (major < 3 || major > 5)) {
    refuseUnsupported("unknown file version " + hex(controlRecord.version));
  }
  if (controlRecord.format == Format::kVersion6 && controlRecord.version >= kFirstUnreadVersion) {
    refuseUnsupported("file version " + hex(controlRecord.version) +
                      " (7.0 and later) is not read");
  }
  if (controlRecord.format == Format::kVersion6 && major != 6) {
    refuseUnsupported("unknown file version " + hex(controlRecord.version));
  }
}

SegmentDescriptor readSegment(const FileBytes& file, const ControlRecord& controlRecord,
                              std::uint64_t descriptor, std::size_t key, std::size_t number) {
  std::string name = "key " + std::to_string(key) + " segment " + std::to_string(number);
  // The whole 30-byte descriptor must lie inside the active control page. This is the only bound
  // on how far readKeys steps through descriptors.
  if (descriptor + kSegmentDescriptorSize > controlRecord.offset + controlRecord.pageSize) {
    refuseDamaged("the definition of " + name + " runs past the control record");
  }
  SegmentDescriptor segment;
  segment.flags = file.le16(descriptor + 0x08);
  std::size_t offset = file.le16(descriptor + 0x14);
  segment.length = file.le16(descriptor + 0x16);
  segment.nullValue = file.u8(descriptor + 0x1D);
  std::uint8_t type = file.u8(descriptor + 0x1C);
  // Without the extended-type flag the stored type byte is ignored: the old binary flag selects
  // type 14, and otherwise the type is 0.
  if (!(segment.flags & kFlagExtendedType)) type = (segment.flags & kFlagOldBinary) ? 14 : 0;
  if (!isKnownDataType(type)) {
    refuseUnsupported(name + " has data type " + std::to_string(type) + ", which is not read");
  }
  segment.type = static_cast<SegmentDataType>(type);
  if (segment.numberedCollatingSequence()) {
    if (controlRecord.format != Format::kVersion6) {
      refuseUnsupported(name + " names a numbered collating sequence, which this version lacks");
    }
    // The logical page, stored as [b0][b2][b1]: b0 * 65536 + b1 * 256 + b2.
    segment.collatingPage = std::uint32_t{file.u8(descriptor + 0x19)} << 16 |
                            std::uint32_t{file.u8(descriptor + 0x1B)} << 8 |
                            file.u8(descriptor + 0x1A);
  }
  // Descriptor offsets count from the start of the slot. A 6.x slot begins with a 2-byte counter,
  // so slot offset 2 is record byte 0.
  std::size_t inSlot = controlRecord.recordInSlot();
  // offset < inSlot is tested first so the subtraction cannot wrap. For example, recordLength 100
  // in a 6.x slot with offset 95 and length 10 gives 93 + 10 = 103 > 100, so it is refused.
  if (offset < inSlot || segment.length == 0 ||
      offset - inSlot + segment.length > controlRecord.recordLength) {
    refuseDamaged(name + " (slot offset " + std::to_string(offset) + ", length " +
                  std::to_string(segment.length) + ") lies outside the record of " +
                  std::to_string(controlRecord.recordLength) + " bytes");
  }
  segment.offset = offset - inSlot;
  return segment;
}

// Reads the segments of one key from `descriptor` on; returns the offset after them.
// Within the format's limits, memory and time stay proportional to the
// file: a key of many segments over a large record would not.
void checkLimits(const ControlRecord& controlRecord, const KeyDescriptor& key,
                 std::size_t segments) {
  // `segments` counts the segments of all keys read so far, so this limit applies to the whole
  // file, not to one key.
  std::size_t most =
      controlRecord.format == Format::kOlder ? kOlderMaximumSegments : kVersion6MaximumSegments;
  if (segments > most) {
    refuseDamaged("the keys have more than " + std::to_string(most) +
                  " segments, the most a file of this version can have");
  }
  // This runs after each segment, so a key is refused as soon as its length passes 255.
  // keys.size() is the number of the key being read, because a key is appended only after its last
  // segment.
  if (key.length() > kMaximumKeyLength) {
    refuseDamaged("key " + std::to_string(controlRecord.keys.size()) + " is " +
                  std::to_string(key.length()) + " bytes long; a key has at most " +
                  std::to_string(kMaximumKeyLength));
  }
}

std::uint64_t readKey(const FileBytes& file, ControlRecord& controlRecord, std::uint64_t descriptor,
                      std::size_t& segments) {
  KeyDescriptor key;
  // A key goes on while its last segment carries the more-segments flag. The segment limit checked
  // after each segment bounds the loop even when the flags never end.
  do {
    key.segments.push_back(readSegment(file, controlRecord, descriptor, controlRecord.keys.size(),
                                       key.segments.size()));
    descriptor += kSegmentDescriptorSize;
    checkLimits(controlRecord, key, ++segments);
  } while (key.segments.back().flags & kFlagMoreSegments);
  controlRecord.keys.push_back(std::move(key));
  return descriptor;
}

void readKeys(const FileBytes& file, ControlRecord& controlRecord, std::size_t keyCount) {
  std::size_t segments = 0;
  if (controlRecord.format == Format::kOlder) {
    // Older files keep all descriptors back to back, and the collating sequence offset is taken as
    // the byte right after the last descriptor.
    std::uint64_t descriptor = kOlderFirstSegment;
    for (std::size_t k = 0; k < keyCount; ++k)
      descriptor = readKey(file, controlRecord, descriptor, segments);
    controlRecord.olderCollatingOffset = descriptor;
    return;
  }
  // In 6.x the word at 78h of the control page gives the page-relative offset of a table of 16-bit
  // offsets, one for each key, each also relative to the control page.
  std::uint64_t table = controlRecord.offset + file.le16(controlRecord.offset + 0x78);
  if (table + 2 * keyCount > controlRecord.offset + controlRecord.pageSize) {
    refuseDamaged("the key table runs past the control record");
  }
  for (std::size_t k = 0; k < keyCount; ++k) {
    readKey(file, controlRecord, controlRecord.offset + file.le16(table + 2 * k), segments);
  }
}

void readLengths(const FileBytes& file, ControlRecord& controlRecord) {
  std::uint64_t at = controlRecord.offset;
  controlRecord.recordLength = file.le16(at + 0x16);
  controlRecord.slotLength = file.le16(at + 0x18);
  controlRecord.recordCount = file.sw32(at + 0x1A);
  controlRecord.pageCount = file.sw32(at + 0x26);
  std::uint16_t flags = file.le16(at + 0x106);
  std::uint8_t variableMark = file.u8(at + 0x38);
  if (flags & kFlagsCompressed) refuseUnsupported("the file holds compressed records");
  controlRecord.variableLength =
      (flags & kFlagsVariable) || variableMark == 0xFF || variableMark == 0xFD;
  // A slot must hold the counter plus the fixed record, and be at most the page less 6 bytes. For
  // example, a page size of 512 allows slots of up to 506 bytes.
  std::size_t minimumSlot = controlRecord.recordInSlot() + controlRecord.recordLength;
  if (controlRecord.recordLength == 0 || controlRecord.slotLength < minimumSlot ||
      controlRecord.slotLength > controlRecord.pageSize - 6) {
    refuseDamaged("record length " + std::to_string(controlRecord.recordLength) +
                  " and slot length " + std::to_string(controlRecord.slotLength) +
                  " do not fit a page of " + std::to_string(controlRecord.pageSize) + " bytes");
  }
}

}  // namespace

ControlRecord readControlRecord(const FileBytes& file) {
  ControlRecord controlRecord;
  if (file.size() < 4) refuseUnsupported("the file is too short to hold a control record");
  std::string_view signature = file.bytes(0, 4);
  // "FC" followed by two zero bytes marks 6.x. Four zero bytes keep the default, kOlder. Anything
  // else is refused.
  if (signature == std::string_view("FC\0\0", 4)) {
    controlRecord.format = Format::kVersion6;
  } else if (signature != std::string_view("\0\0\0\0", 4)) {
    refuseUnsupported("the file does not begin with a record manager signature");
  }
  controlRecord.pageSize = readPageSize(file);
  // offset stays 0 until this point, so readPageSize reads from the first page in both formats.
  if (controlRecord.format == Format::kVersion6)
    controlRecord.offset = activeVersion6Page(file, controlRecord.pageSize);
  // Older files keep the version at 06h of page 0; 6.x files keep it at 4Ah of the active page.
  controlRecord.version =
      file.le16(controlRecord.format == Format::kVersion6 ? controlRecord.offset + 0x4A : 0x06);
  checkVersion(controlRecord);
  if (controlRecord.format == Format::kOlder && file.le16(0x22) == 0xFFFF) {
    refuseDamaged("the file needs recovery: it was not closed after an update");
  }
  // Only the older format holds the head of its deleted chain at 10h; 6.x gets kNoDeletedRecord.
  controlRecord.firstDeleted =
      controlRecord.format == Format::kOlder ? file.sw32(0x10) : kNoDeletedRecord;
  // Lengths must be read before the keys, because readSegment checks each segment against
  // recordLength and recordInSlot.
  readLengths(file, controlRecord);
  readKeys(file, controlRecord, file.le16(controlRecord.offset + 0x14));
  return controlRecord;
}

}  // namespace pf::recordmanager::legacy
