// A menu bar with the ARIA roles of one: menubar, menu, menuitem, menuitemradio with
// aria-checked, reached by keyboard (arrows, Enter, Space, Escape, Home, End) or by mouse.

// The design's captions escape an ampersand by doubling it, as its toolkit does.
export const shown = (caption) => caption.replaceAll("&&", "&");

let openMenus = [];
// Where the focus was before the first menu opened, for it to go back to when they close.
let focusBefore = null;

function closeAll() {
  for (const menu of openMenus) {
    menu.hidden = true;
    menu.opener.setAttribute("aria-expanded", "false");
  }
  openMenus = [];
}

// Closes every menu and gives the focus back to where it was before they opened.
function closeAndReturn() {
  const back = focusBefore;
  closeAll();
  focusBefore = null;
  if (back && back.isConnected && back !== document.body) back.focus();
}

// A menu is placed in the viewport, over the menus it opened from: a submenu beside its opener's
// menu, on the right where it fits, else on the left, else over that menu below its opener; any
// menu that would pass the bottom goes up.
function place(menu) {
  menu.style.zIndex = String(10 + openMenus.indexOf(menu));
  const opener = menu.opener.getBoundingClientRect();
  const across = document.documentElement.clientWidth;
  const down = document.documentElement.clientHeight;
  const size = menu.getBoundingClientRect();
  let left;
  let top;
  if (menu.parentMenu) {
    const parent = menu.parentMenu.getBoundingClientRect();
    left = parent.right - 2;
    if (left + size.width > across) left = parent.left - size.width + 2;
    top = opener.top - 3;
    if (left < 0) {
      left = Math.max(0, across - size.width);
      top = opener.bottom;
    }
  } else {
    left = Math.min(opener.left, Math.max(0, across - size.width));
    top = opener.bottom;
  }
  if (top + size.height > down) top = Math.max(0, down - size.height);
  menu.style.left = `${left}px`;
  menu.style.top = `${top}px`;
}

function itemsOf(menu) {
  return [...menu.children].filter((e) => e.matches('[role^="menuitem"]:not([aria-disabled="true"])'));
}

function open(menu, focusFirst) {
  const level = openMenus.indexOf(menu.parentMenu);
  for (const deeper of openMenus.splice(level + 1)) {
    deeper.hidden = true;
    deeper.opener.setAttribute("aria-expanded", "false");
  }
  if (!openMenus.length) focusBefore = document.activeElement;
  menu.hidden = false;
  menu.opener.setAttribute("aria-expanded", "true");
  openMenus.push(menu);
  place(menu);
  if (focusFirst) itemsOf(menu)[0]?.focus();
}

function moveFocus(menu, from, by) {
  const items = itemsOf(menu);
  const at = items.indexOf(from);
  items[(at + by + items.length) % items.length]?.focus();
}

function keyOf(event, item, menu) {
  switch (event.key) {
  case "ArrowDown": moveFocus(menu, item, 1); return true;
  case "ArrowUp": moveFocus(menu, item, -1); return true;
  case "Home": itemsOf(menu)[0]?.focus(); return true;
  case "End": itemsOf(menu).at(-1)?.focus(); return true;
  case "ArrowRight":
    if (item.submenu) open(item.submenu, true);
    return true;
  case "ArrowLeft":
  case "Escape":
    if (menu.parentMenu) {
      menu.hidden = true;
      menu.opener.setAttribute("aria-expanded", "false");
      openMenus.splice(openMenus.indexOf(menu));
      menu.opener.focus();
    } else {
      closeAndReturn();
    }
    return true;
  case "Enter":
  case " ":
    item.click();
    return true;
  }
  return false;
}

// A menu under the opener: its entries are { caption, name, submenu } for a menu, { caption,
// name, checked, choose } for a radio item, { caption, name, toggled, run } for a check item,
// { caption, name, run } for an item, or "-".
function buildMenu(opener, entries, parentMenu, into) {
  const menu = document.createElement("ul");
  menu.setAttribute("role", "menu");
  menu.hidden = true;
  menu.opener = opener;
  menu.parentMenu = parentMenu;
  opener.setAttribute("aria-haspopup", "true");
  opener.setAttribute("aria-expanded", "false");
  opener.submenu = menu;
  const radios = [];
  for (const entry of entries) {
    const item = document.createElement("li");
    if (entry === "-") {
      item.setAttribute("role", "separator");
      menu.append(item);
      continue;
    }
    item.id = entry.name;
    item.tabIndex = -1;
    item.textContent = shown(entry.caption);
    menu.append(item);
    if (entry.submenu) {
      item.setAttribute("role", "menuitem");
      buildMenu(item, entry.submenu, menu, into);
      item.addEventListener("click", (e) => { e.stopPropagation(); open(item.submenu, true); });
      item.addEventListener("mouseenter", () => open(item.submenu, false));
    } else {
      item.setAttribute("role", entry.checked !== undefined ? "menuitemradio"
        : entry.toggled !== undefined ? "menuitemcheckbox" : "menuitem");
      if (entry.toggled !== undefined) item.setAttribute("aria-checked", String(entry.toggled));
      if (entry.checked !== undefined) {
        item.setAttribute("aria-checked", String(entry.checked));
        radios.push(item);
        item.radios = radios;
      }
      item.addEventListener("click", (e) => {
        e.stopPropagation();
        if (item.getAttribute("aria-disabled") === "true") return;
        closeAndReturn();
        (entry.choose || entry.run)();
      });
      item.addEventListener("mouseenter", () => {
        const level = openMenus.indexOf(menu);
        for (const deeper of openMenus.splice(level + 1)) {
          deeper.hidden = true;
          deeper.opener.setAttribute("aria-expanded", "false");
        }
      });
    }
  }
  menu.addEventListener("keydown", (event) => {
    const item = event.target.closest('[role^="menuitem"]');
    if (item && item.parentElement === menu && keyOf(event, item, menu)) {
      event.preventDefault();
      event.stopPropagation();
    }
  });
  into.append(menu);
  return menu;
}

// Builds the bar's menus: each of tops is { caption, name, submenu }.
export function buildMenubar(bar, tops) {
  bar.replaceChildren();
  for (const top of tops) {
    const opener = document.createElement("div");
    opener.setAttribute("role", "menuitem");
    opener.id = top.name;
    opener.tabIndex = 0;
    opener.textContent = shown(top.caption);
    bar.append(opener);
    buildMenu(opener, top.submenu, null, bar);
    opener.addEventListener("click", (e) => {
      e.stopPropagation();
      if (opener.submenu.hidden) open(opener.submenu, false);
      else closeAndReturn();
    });
    opener.addEventListener("keydown", (event) => {
      if (["Enter", " ", "ArrowDown"].includes(event.key)) {
        event.preventDefault();
        open(opener.submenu, true);
      }
    });
  }
  // A click or a touch outside the menus closes them, as Escape does however they were opened;
  // Tab closes them and goes on to the next control.
  document.addEventListener("click", () => { if (openMenus.length) closeAndReturn(); });
  document.addEventListener("keydown", (event) => {
    if (!openMenus.length) return;
    if (event.key === "Escape") {
      event.preventDefault();
      closeAndReturn();
    } else if (event.key === "Tab") {
      closeAll();
      focusBefore = null;
    }
  });
}

// Checks the radio item of that id and unchecks the others of its group.
export function check(id) {
  const item = document.getElementById(id);
  if (!item || !item.radios) return;
  for (const radio of item.radios) radio.setAttribute("aria-checked", String(radio === item));
}

// Renames an item.
export function rename(id, caption) {
  const item = document.getElementById(id);
  if (item) item.textContent = shown(caption);
}

// Sets a check item's mark.
export function mark(id, on) {
  document.getElementById(id)?.setAttribute("aria-checked", String(on));
}

export function enable(id, on) {
  document.getElementById(id)?.setAttribute("aria-disabled", String(!on));
}
