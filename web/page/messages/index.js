// Every language the page has, by its code: one table file each, beside
// this list. A new language is its table and its line here; the language
// switch offers them in this order.
import de from "./de.js";
import en from "./en.js";
import fr from "./fr.js";

// Language code ("en", "fr", ...) to { name (the language's own name for
// itself), messages (key to text) }.
export const languages = { de, en, fr };
