// A collection's group file cut into parts that each fit in a calculator's
// RAM: the converted rows, in their order, taken greedily into a part until
// the next one would make its group file larger than the budget. The sizes
// come from the module's count of a group's size over the rows' single
// files, so that choosing the parts makes nothing; each part's bytes are made
// only when asked for, by the module's group call, as the whole group's are.
import { groupFile } from "./batch.js";

function singleFilesSize(rows) {
  return rows.reduce((sum, row) => sum + row.result.bytes.length, 0);
}

// The size of the group file of these converted rows, without making it.
export function groupSize(converter, rows) {
  return converter.groupSize(rows.length, singleFilesSize(rows));
}

// The rows, in their order, in parts whose group files each hold at most
// `budget` bytes: [{ rows, size }]. A row too large for any part (none
// converted from a ROM is) is a part of its own.
export function parts(converter, rows, budget) {
  const all = [];
  let part = [];
  let size = 0;
  for (const row of rows) {
    const single = row.result.bytes.length;
    if (part.length > 0 && converter.groupSize(part.length + 1, size + single) > budget) {
      all.push(part);
      part = [];
      size = 0;
    }
    part.push(row);
    size += single;
  }
  if (part.length > 0) all.push(part);
  return all.map((rows) => ({ rows, size: groupSize(converter, rows) }));
}

// Part `number` (from 1) of the group file named `outputName`: velmora.89g
// gives velmora-1.89g, in the model's own extension.
export function partName(outputName, number) {
  const dot = outputName.lastIndexOf(".");
  return outputName.slice(0, dot) + "-" + number + outputName.slice(dot);
}

// The group file of part `number` (from 1) of parts(): { outputName, bytes }
// or, as groupFile() gives it, { error, outputName }.
export function partFile(converter, part, number, settings) {
  const group = groupFile(converter, part.rows, settings);
  return { ...group, outputName: partName(group.outputName, number) };
}
