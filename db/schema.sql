-- The tables of the recipe database. Every value is text, written through parameters;
-- the program never creates or alters tables at run time. Every table has a primary key,
-- as a replicated cluster needs for row replication and safe deletes; where no column is
-- unique by nature it is an `id` column the program never sees (INVISIBLE: SELECT * and
-- the program's statements stay as they are).
SET NAMES utf8mb4;

CREATE TABLE recipes (
  `id` INT NOT NULL AUTO_INCREMENT,
  `folder` VARCHAR(191) NOT NULL DEFAULT '',
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `type` VARCHAR(191) NOT NULL DEFAULT '',
  `status` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr1` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr2` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr3` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr4` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr5` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr6` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr7` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr8` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr9` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr10` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr11` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr12` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr13` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr14` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr15` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr16` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr17` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr18` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr19` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr20` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr1_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr2_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr3_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr4_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr5_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr6_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr7_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr8_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr9_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr10_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr11_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr12_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr13_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr14_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr15_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr16_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr17_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr18_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr19_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr20_per` VARCHAR(32) NOT NULL DEFAULT '',
  `hot_inf` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_ingr` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_ingr_perc` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_water` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_water_perc` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion2` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion3` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion_factor` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion_factor2` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion_factor3` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_brix` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_brix_var` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_ph` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_ph_var` VARCHAR(191) NOT NULL DEFAULT '',
  `final_brix` VARCHAR(191) NOT NULL DEFAULT '',
  `final_brix_var` VARCHAR(191) NOT NULL DEFAULT '',
  `filter_size` VARCHAR(191) NOT NULL DEFAULT '',
  `saved_by` VARCHAR(191) NOT NULL DEFAULT '',
  `saved_on` VARCHAR(191) NOT NULL DEFAULT '',
  `signed_by` VARCHAR(191) NOT NULL DEFAULT '',
  `signed_on` VARCHAR(191) NOT NULL DEFAULT '',
  `percentage` VARCHAR(191) NOT NULL DEFAULT '',
  `efficiency` VARCHAR(191) NOT NULL DEFAULT '',
  `version` VARCHAR(191) NOT NULL DEFAULT '',
  `info` VARCHAR(1000) NOT NULL DEFAULT '',
  `lot_category` VARCHAR(191) NOT NULL DEFAULT '',
  `shelf_life_days` VARCHAR(191) NOT NULL DEFAULT '',
  -- The carbonation target in CO2 volumes and its tolerance, as typed (empty: none).
  `co2_volumes` VARCHAR(191) NOT NULL DEFAULT '',
  `co2_volumes_var` VARCHAR(191) NOT NULL DEFAULT '',
  -- A recipe is named by its folder and name (unique: a save cannot store a second one),
  -- and the rows are kept in that order, so that listing a folder in name order reads that
  -- folder's rows one after the other, and the distinct folders come from the key without
  -- a scan. Full-length keys: a prefix cannot serve an ORDER BY or a DISTINCT.
  PRIMARY KEY (`folder`, `name`),
  UNIQUE KEY `id` (`id`),
  KEY `name` (`name`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE history (
  `history_id` INT NOT NULL AUTO_INCREMENT,
  `folder` VARCHAR(191) NOT NULL DEFAULT '',
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `type` VARCHAR(191) NOT NULL DEFAULT '',
  `status` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr1` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr2` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr3` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr4` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr5` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr6` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr7` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr8` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr9` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr10` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr11` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr12` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr13` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr14` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr15` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr16` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr17` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr18` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr19` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr20` VARCHAR(191) NOT NULL DEFAULT '',
  `ingr1_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr2_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr3_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr4_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr5_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr6_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr7_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr8_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr9_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr10_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr11_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr12_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr13_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr14_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr15_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr16_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr17_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr18_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr19_per` VARCHAR(32) NOT NULL DEFAULT '',
  `ingr20_per` VARCHAR(32) NOT NULL DEFAULT '',
  `hot_inf` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_ingr` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_ingr_perc` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_water` VARCHAR(191) NOT NULL DEFAULT '',
  `hot_inf_water_perc` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion2` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion3` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion_factor` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion_factor2` VARCHAR(191) NOT NULL DEFAULT '',
  `infusion_factor3` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_brix` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_brix_var` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_ph` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_ph_var` VARCHAR(191) NOT NULL DEFAULT '',
  `final_brix` VARCHAR(191) NOT NULL DEFAULT '',
  `final_brix_var` VARCHAR(191) NOT NULL DEFAULT '',
  `filter_size` VARCHAR(191) NOT NULL DEFAULT '',
  `saved_by` VARCHAR(191) NOT NULL DEFAULT '',
  `saved_on` VARCHAR(191) NOT NULL DEFAULT '',
  `signed_by` VARCHAR(191) NOT NULL DEFAULT '',
  `signed_on` VARCHAR(191) NOT NULL DEFAULT '',
  `percentage` VARCHAR(191) NOT NULL DEFAULT '',
  `efficiency` VARCHAR(191) NOT NULL DEFAULT '',
  `version` VARCHAR(191) NOT NULL DEFAULT '',
  `info` VARCHAR(1000) NOT NULL DEFAULT '',
  `lot_category` VARCHAR(191) NOT NULL DEFAULT '',
  `shelf_life_days` VARCHAR(191) NOT NULL DEFAULT '',
  `co2_volumes` VARCHAR(191) NOT NULL DEFAULT '',
  `co2_volumes_var` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`history_id`),
  KEY `saved_on` (`saved_on`),
  -- The versions by name in save order, and the list's columns in the key itself, so that
  -- listing every version reads the key alone and sorts nothing.
  KEY `name` (`name`, `history_id`, `version`, `saved_on`),
  -- A version of a recipe and the one before it ("Compare with previous"), read from their
  -- own entries whatever the number of versions.
  KEY `name_version` (`name`, `version`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE users_recipe (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `level` VARCHAR(191) NOT NULL DEFAULT '',
  `scale` VARCHAR(191) NOT NULL DEFAULT '',
  `ml` VARCHAR(191) NOT NULL DEFAULT '',
  `mr` VARCHAR(191) NOT NULL DEFAULT '',
  `mt` VARCHAR(191) NOT NULL DEFAULT '',
  `mb` VARCHAR(191) NOT NULL DEFAULT '',
  `d_point` VARCHAR(191) NOT NULL DEFAULT '',
  `blocked` VARCHAR(191) NOT NULL DEFAULT '',
  `def_printer` VARCHAR(191) NOT NULL DEFAULT '',
  -- One row per login: workstations signing an unknown login in at once meet at this key.
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row (guard_row 1, made by the first change) that every change of a user's level or
-- block and every user deletion also writes, in the same transaction: two such changes on two
-- nodes of a cluster then meet at commit, so the rule that one unblocked administrator
-- remains is checked again by the later one.
CREATE TABLE users_guard (
  `guard_row` TINYINT UNSIGNED NOT NULL,
  `changes` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`guard_row`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A name is held once in each reference list (the unique keys on `name`), so that two
-- workstations adding or renaming to the same name at once cannot both store it. The
-- collation compares as the users read: without case, trailing blanks ignored.
CREATE TABLE ingredients (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `mr_code` VARCHAR(191) NOT NULL DEFAULT '',
  `allergen` VARCHAR(191) NOT NULL DEFAULT '',
  `info1` TEXT NOT NULL,
  `info2` TEXT NOT NULL,
  `info3` TEXT NOT NULL,
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE hot_infusion (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE mixing_tanks (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `capacity` VARCHAR(191) NOT NULL DEFAULT '',
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE bottle_sizes (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE water_types (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE syrups (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `bottle` VARCHAR(191) NOT NULL DEFAULT '',
  `box` VARCHAR(191) NOT NULL DEFAULT '',
  KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE templates_recipe (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `syrup` LONGTEXT NOT NULL,
  `blend` LONGTEXT NOT NULL,
  `infusion` LONGTEXT NOT NULL,
  `summary` LONGTEXT NOT NULL,
  `pallet_card` LONGTEXT NOT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE pallet_cards (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `batch_format` VARCHAR(191) NOT NULL DEFAULT '',
  `last_numb` VARCHAR(191) NOT NULL DEFAULT '',
  -- The GTIN of the product's trade item (8, 12, 13 or 14 digits), empty until set.
  `gtin` VARCHAR(14) NOT NULL DEFAULT '',
  KEY `product` (`product`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE reports (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `filling_date` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_lot` VARCHAR(191) NOT NULL DEFAULT '',
  `planned_bottles` VARCHAR(191) NOT NULL DEFAULT '',
  `real_bottles` VARCHAR(191) NOT NULL DEFAULT '',
  `planned_litres` VARCHAR(191) NOT NULL DEFAULT '',
  `real_litres` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_name` VARCHAR(191) NOT NULL DEFAULT '',
  `year` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  -- A syrup lot's line, found from the lot (the recall trace's filled bottles).
  KEY `lot` (`year`, `syrup_lot`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One lot series per recipe category. `batch` is a whole number, shown zero-padded to
-- three digits, so that the greatest lot of a year is found numerically beyond 999.
-- (`year`, `batch`) is the primary key: a lot is saved once, on one server or across the
-- nodes of a cluster, where the second save meets the first at commit.
CREATE TABLE batches_syrup (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  `planned_bottles` VARCHAR(191) NOT NULL DEFAULT '',
  `real_bottles` VARCHAR(191) NOT NULL DEFAULT '',
  `real_litres` VARCHAR(191) NOT NULL DEFAULT '',
  `planned_litres` VARCHAR(191) NOT NULL DEFAULT '',
  `recipe_id` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_infusion (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_oinfusion (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_finfusion (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_foinfusion (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_fruit (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_blend (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_oblend (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_extract (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE batches_ingredient (
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `date` VARCHAR(191) NOT NULL DEFAULT '',
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `size` VARCHAR(191) NOT NULL DEFAULT '',
  `time` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The shape this database was brought to: one row per upgrade by `mixwright-dbsetup`
-- (the version is the start of the SHA-256 of this file), the last row the one that counts.
-- The program reads it at start to tell an administrator that an upgrade is due.
CREATE TABLE schema_version (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `version` VARCHAR(64) NOT NULL DEFAULT '',
  `reached_on` VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- What went into each production lot: one entry per ingredient and supplier lot, recorded
-- at the run or later. Entries are never changed or deleted: a correction is a new entry
-- naming the one it replaces (`replaces`, NULL for a first entry, read as empty), so the
-- record keeps who changed what and when. `replaces` is unique: an entry is corrected
-- once, and two workstations correcting the same entry meet at the key (or, on a cluster,
-- at commit). `lot_controlled` is "0" for an ingredient recorded without a supplier lot.
-- `kg` is the weight used, summed by the server; `calculated_kg` the weight the run's
-- calculation asked for that ingredient (NULL when the lot was recorded without its run).
-- `confirmed` lists what the recording person was asked about and confirmed for the supplier
-- lot (`unreceived`, `expired`, `exceeds`, comma separated), empty when nothing was asked.
-- An ingredient rename carries the new name into `ingredient`; `recorded_as` then keeps the
-- name the entry was recorded under (empty while it is the same).
-- The two traces read their rows from the keys in their own order: `forward` from an
-- ingredient and a supplier lot (or its beginning) to the lots, `backward` from a lot to
-- its ingredients. `year` and `batch` are typed as in the lot tables, which they join.
CREATE TABLE lot_ingredients (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `lot_category` VARCHAR(32) NOT NULL DEFAULT '',
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `ingredient` VARCHAR(191) NOT NULL DEFAULT '',
  `supplier_lot` VARCHAR(191) NOT NULL DEFAULT '',
  `lot_controlled` VARCHAR(1) NOT NULL DEFAULT '1',
  `kg` DECIMAL(13,4) NOT NULL DEFAULT 0,
  `calculated_kg` DECIMAL(13,4) NULL DEFAULT NULL,
  `confirmed` VARCHAR(64) NOT NULL DEFAULT '',
  `recorded_by` VARCHAR(191) NOT NULL DEFAULT '',
  `recorded_on` VARCHAR(32) NOT NULL DEFAULT '',
  `replaces` INT UNSIGNED NULL DEFAULT NULL,
  `recorded_as` VARCHAR(191) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  UNIQUE KEY `replaces` (`replaces`),
  KEY `forward` (`ingredient`, `supplier_lot`, `lot_category`, `year`, `batch`),
  KEY `backward` (`lot_category`, `year`, `batch`, `ingredient`, `supplier_lot`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The businesses that supply the ingredients, a reference list like the others: a unique
-- name and a line of contact details for a recall.
CREATE TABLE suppliers (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  `contact` VARCHAR(255) NOT NULL DEFAULT '',
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Ingredients as they arrived: one entry per sack or pallet received, never changed or
-- deleted (a correction is a new entry naming the one it `replaces`, unique as for the lot
-- entries). `kg` is the weight received, summed by the server. `lot` serves the look-up of a
-- supplier lot, `arrivals` the run's pick list (an ingredient's newest receipts first),
-- `supplier` the trace forward from a supplier over a range of dates.
CREATE TABLE ingredient_receipts (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `ingredient` VARCHAR(191) NOT NULL DEFAULT '',
  `supplier` VARCHAR(191) NOT NULL DEFAULT '',
  `supplier_lot` VARCHAR(191) NOT NULL DEFAULT '',
  `received_on` DATE NOT NULL,
  `kg` DECIMAL(13,4) NOT NULL,
  `best_before` DATE NULL DEFAULT NULL,
  `delivery_ref` VARCHAR(64) NOT NULL DEFAULT '',
  `gtin` VARCHAR(14) NOT NULL DEFAULT '',
  `received_by` VARCHAR(191) NOT NULL DEFAULT '',
  `recorded_on` DATETIME NOT NULL,
  `replaces` INT UNSIGNED NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `replaces` (`replaces`),
  KEY `lot` (`ingredient`, `supplier_lot`, `received_on`),
  KEY `arrivals` (`ingredient`, `received_on`),
  KEY `supplier` (`supplier`, `received_on`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Timed mock recalls: who asked what and when, then every step taken to answer it (a trace,
-- a printed or exported report) and the step that closes it; its time is the duration.
-- Nothing is changed afterwards. A step's number is unique in its exercise, and `closes`
-- (the exercise's id, on the closing step only) lets an exercise be closed once.
CREATE TABLE recall_exercises (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `asked_by` VARCHAR(191) NOT NULL DEFAULT '',
  `question` VARCHAR(255) NOT NULL DEFAULT '',
  `started_by` VARCHAR(191) NOT NULL DEFAULT '',
  `started_on` DATETIME NOT NULL,
  PRIMARY KEY (`id`),
  KEY `started_on` (`started_on`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE recall_exercise_steps (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE,
  `exercise` INT UNSIGNED NOT NULL,
  `step` INT UNSIGNED NOT NULL,
  `kind` VARCHAR(16) NOT NULL DEFAULT '',
  `what` VARCHAR(255) NOT NULL DEFAULT '',
  `rows_found` INT UNSIGNED NOT NULL DEFAULT 0,
  `done_by` VARCHAR(191) NOT NULL DEFAULT '',
  `done_on` DATETIME NOT NULL,
  `closes` INT UNSIGNED NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `step` (`exercise`, `step`),
  UNIQUE KEY `closes` (`closes`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The plant's GS1 identity (one row, setting_row 1): the company prefix and the extension
-- digit that begin every SSCC the plant prints.
CREATE TABLE gs1_settings (
  `setting_row` TINYINT UNSIGNED NOT NULL,
  `company_prefix` VARCHAR(12) NOT NULL DEFAULT '',
  `extension_digit` VARCHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (`setting_row`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every SSCC serial reference ever taken, per extension digit and company prefix. The key
-- is the guard that no two workstations print one SSCC: the next serial is the greatest
-- plus one, and a second insert of it (on one server, or at commit across the nodes of a
-- cluster) is refused and takes the next one.
CREATE TABLE sscc_serials (
  `extension_digit` CHAR(1) NOT NULL,
  `company_prefix` VARCHAR(12) NOT NULL,
  `serial_reference` BIGINT UNSIGNED NOT NULL,
  PRIMARY KEY (`extension_digit`, `company_prefix`, `serial_reference`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per printed pallet card: its SSCC, the production lot it holds, what the label
-- says, who printed it when. A card printed by mistake is marked void with its reason and
-- stays. `dispatch_id` names the dispatch that took the pallet (NULL: still here); the
-- dispatch sets it only on a pallet that is neither void nor dispatched.
CREATE TABLE pallets (
  `sscc` CHAR(18) NOT NULL,
  `lot_category` VARCHAR(32) NOT NULL DEFAULT '',
  `year` CHAR(4) NOT NULL DEFAULT '',
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL DEFAULT 0,
  `product` VARCHAR(191) NOT NULL DEFAULT '',
  `gtin` VARCHAR(14) NOT NULL DEFAULT '',
  `card_number` VARCHAR(32) NOT NULL DEFAULT '',
  `batch_number` VARCHAR(191) NOT NULL DEFAULT '',
  `item_count` VARCHAR(32) NOT NULL DEFAULT '',
  `net_kg` VARCHAR(32) NOT NULL DEFAULT '',
  `production_date` VARCHAR(10) NOT NULL DEFAULT '',
  `best_before` VARCHAR(10) NOT NULL DEFAULT '',
  `element_string` VARCHAR(191) NOT NULL DEFAULT '',
  `printed_by` VARCHAR(191) NOT NULL DEFAULT '',
  `printed_on` VARCHAR(32) NOT NULL DEFAULT '',
  `void` VARCHAR(1) NOT NULL DEFAULT '0',
  `void_reason` VARCHAR(1000) NOT NULL DEFAULT '',
  `voided_by` VARCHAR(191) NOT NULL DEFAULT '',
  `voided_on` VARCHAR(32) NOT NULL DEFAULT '',
  `dispatch_id` INT UNSIGNED NULL DEFAULT NULL,
  PRIMARY KEY (`sscc`),
  -- The pallets of a production lot (the trace to the customer), and of a dispatch.
  KEY `lot` (`lot_category`, `year`, `batch`),
  KEY `dispatch` (`dispatch_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The customers pallets are dispatched to: a reference list, each name once.
CREATE TABLE customers (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `name` VARCHAR(191) NOT NULL DEFAULT '',
  UNIQUE KEY `name` (`name`),
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One dispatch: pallets that left for one customer on one date under one delivery reference.
CREATE TABLE dispatches (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `customer` VARCHAR(191) NOT NULL DEFAULT '',
  `dispatch_date` VARCHAR(10) NOT NULL DEFAULT '',
  `reference` VARCHAR(191) NOT NULL DEFAULT '',
  `saved_by` VARCHAR(191) NOT NULL DEFAULT '',
  `saved_on` VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `customer` (`customer`, `dispatch_date`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per production lot that has had ingredient lots recorded, written by every
-- recording of that lot in its own transaction: two workstations recording the same lot at
-- once queue on it (on a cluster they meet at commit), so the later one sees what the
-- earlier stored before it decides whether its rows count twice.
CREATE TABLE lot_ingredients_guard (
  `lot_category` VARCHAR(32) NOT NULL,
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `recordings` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`lot_category`, `year`, `batch`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every ingredient rename: the earlier name, the new one, who and when. A trace by an
-- ingredient's name also finds what was recorded under its earlier names.
CREATE TABLE ingredient_renames (
  `id` INT NOT NULL AUTO_INCREMENT INVISIBLE,
  `old_name` VARCHAR(191) NOT NULL DEFAULT '',
  `new_name` VARCHAR(191) NOT NULL DEFAULT '',
  `renamed_by` VARCHAR(191) NOT NULL DEFAULT '',
  `renamed_on` VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `new_name` (`new_name`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Quality control per production lot. `lot_quality` holds, per lot, the recipe version that
-- made it with that version's limits as the recipe stored them (written at the lot save, or
-- for a lot saved before readings were kept, taken from the history at its first reading:
-- `version_source` "history"), and the lot's status as its readings and releases give it
-- ("held", "in limits", "released"), rewritten in the transaction of every reading and
-- release, so that the held lots and a recipe's lots are read from a key. The limits and
-- the version of a row never change once written.
CREATE TABLE lot_quality (
  `lot_category` VARCHAR(32) NOT NULL,
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `recipe` VARCHAR(191) NOT NULL DEFAULT '',
  `folder` VARCHAR(191) NOT NULL DEFAULT '',
  `made_on` VARCHAR(32) NOT NULL DEFAULT '',
  `recipe_version` VARCHAR(191) NOT NULL DEFAULT '',
  `version_saved_on` VARCHAR(191) NOT NULL DEFAULT '',
  `version_source` VARCHAR(16) NOT NULL DEFAULT '',
  `syrup_brix` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_brix_var` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_ph` VARCHAR(191) NOT NULL DEFAULT '',
  `syrup_ph_var` VARCHAR(191) NOT NULL DEFAULT '',
  `final_brix` VARCHAR(191) NOT NULL DEFAULT '',
  `final_brix_var` VARCHAR(191) NOT NULL DEFAULT '',
  `co2_volumes` VARCHAR(191) NOT NULL DEFAULT '',
  `co2_volumes_var` VARCHAR(191) NOT NULL DEFAULT '',
  `status` VARCHAR(16) NOT NULL DEFAULT 'held',
  `status_note` VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (`lot_category`, `year`, `batch`),
  KEY `status` (`status`, `made_on`),
  KEY `recipe` (`recipe`, `made_on`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Each measured value of a lot (`stage` "syrup" or "final", `measure` "brix", "ph" or "co2").
-- Never changed or deleted: a correction is a new row naming the one it replaces (unique, so
-- a chain cannot fork). Carbonation keeps the gauge pressure (bar) and temperature (°C) it
-- was worked out from.
CREATE TABLE lot_readings (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `lot_category` VARCHAR(32) NOT NULL,
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `stage` VARCHAR(8) NOT NULL,
  `measure` VARCHAR(8) NOT NULL,
  `value` DECIMAL(9,3) NOT NULL,
  `pressure_bar` DECIMAL(7,3) NULL DEFAULT NULL,
  `temperature_c` DECIMAL(6,2) NULL DEFAULT NULL,
  `instrument` VARCHAR(191) NOT NULL DEFAULT '',
  `measured_by` VARCHAR(191) NOT NULL DEFAULT '',
  `measured_on` VARCHAR(32) NOT NULL DEFAULT '',
  `replaces` INT UNSIGNED NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `replaces` (`replaces`),
  KEY `lot` (`lot_category`, `year`, `batch`, `id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The release of a held lot: who, when, why, and on what ground ("reading": a second
-- reading of each measure out of limits; "deviation": a documented deviation, named).
-- `covers_reading` is the lot's last reading when it was released (0: none): a later
-- reading judges the lot again. Never changed; one release per state of the lot.
CREATE TABLE lot_releases (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE,
  `lot_category` VARCHAR(32) NOT NULL,
  `year` CHAR(4) NOT NULL,
  `batch` INT(3) UNSIGNED ZEROFILL NOT NULL,
  `covers_reading` INT UNSIGNED NOT NULL,
  `basis` VARCHAR(16) NOT NULL,
  `deviation` VARCHAR(191) NOT NULL DEFAULT '',
  `reason` VARCHAR(1000) NOT NULL,
  `released_by` VARCHAR(191) NOT NULL DEFAULT '',
  `released_on` VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  UNIQUE KEY `lot` (`lot_category`, `year`, `batch`, `covers_reading`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
