'use strict';

// How the program reads query/resetDB.sql: every line loses its line ending
// and is appended to a buffer with nothing in between; as soon as the buffer
// ends with ";" it is one statement and runs on a connection of its own. A
// buffer left at the end of the file without ";" is dropped.
//
// The text given here is the file decoded as Latin-1 (one character a byte).

function splitStatements(text) {
    const statements = [];
    let buffer = '';
    for (let line of text.split('\n')) {
        if (line.endsWith('\r')) line = line.slice(0, -1);
        buffer += line;
        if (buffer.length > 0 && buffer.endsWith(';')) {
            statements.push(buffer);
            buffer = '';
        }
    }
    return { statements, rest: buffer };
}

const WORD = /[A-Za-z0-9_'`]/;

// Checks the file against the rules the script must follow and returns a list
// of problems (empty when the file is sound).
function checkScript(text) {
    const problems = [];
    const lines = text.split('\n');
    if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();

    if (text.includes('\r')) problems.push('the file contains carriage returns');
    lines.forEach((line, i) => {
        const where = `line ${i + 1}`;
        if (line.includes('--')) problems.push(`${where}: contains "--"`);
        if (line.includes('#')) problems.push(`${where}: contains "#"`);
        if (line.length > 0 && line.trim() === '') problems.push(`${where}: only blanks`);
        if (/;\s+$/.test(line)) problems.push(`${where}: blank after the final ";"`);
        for (const ch of line) {
            if (ch.charCodeAt(0) > 0xff) problems.push(`${where}: character outside Latin-1`);
        }
    });

    // Walk the lines as the program does and watch quotes, word fusion and
    // where statements end.
    let buffer = '';
    let inQuote = false;
    let escaped = false;
    let startLine = 0;
    let bareSemicolons = 0;
    lines.forEach((line, i) => {
        const where = `line ${i + 1}`;
        if (buffer.length > 0 && line.length > 0) {
            const last = buffer[buffer.length - 1];
            const first = line[0];
            if (!inQuote && WORD.test(last) && WORD.test(first)) {
                problems.push(`${where}: joins "${last}" to "${first}" without a blank`);
            }
        }
        if (inQuote) problems.push(`${where}: a quoted value runs across a line break`);
        if (buffer.length === 0) startLine = i + 1;
        for (const ch of line) {
            if (escaped) {
                escaped = false;
            } else if (inQuote && ch === '\\') {
                escaped = true;
            } else if (ch === "'") {
                inQuote = !inQuote;
            } else if (ch === ';' && !inQuote) {
                bareSemicolons += 1;
            }
        }
        buffer += line;
        if (buffer.length > 0 && buffer.endsWith(';')) {
            if (inQuote || escaped) problems.push(`${where}: the statement from line ${startLine} ends inside a quoted value`);
            const head = buffer.trimStart();
            if (!/^(CREATE TABLE IF NOT EXISTS |INSERT IGNORE INTO )/.test(head)) {
                problems.push(`line ${startLine}: statement is neither CREATE TABLE IF NOT EXISTS nor INSERT IGNORE`);
            }
            if (head !== buffer) problems.push(`line ${startLine}: statement begins with blanks`);
            if (bareSemicolons !== 1) {
                problems.push(`line ${startLine}: a ";" outside quotes before the end of the statement`);
            }
            buffer = '';
            bareSemicolons = 0;
            inQuote = false;
            escaped = false;
        }
    });
    if (buffer.length > 0) problems.push(`the file ends inside a statement begun at line ${startLine}`);
    return problems;
}

module.exports = { splitStatements, checkScript };
